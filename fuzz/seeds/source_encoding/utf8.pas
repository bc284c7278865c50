{ Größe, café, 你好, 😀 }
