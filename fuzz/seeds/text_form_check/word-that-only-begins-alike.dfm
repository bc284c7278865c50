objects are
