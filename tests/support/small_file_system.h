#pragma once
// A small tmpfs of its own for tests of a full disk or a read-only folder.
// Mounting needs root; elsewhere Mounted() is false and the test is skipped.
#include <string>

#include <QTemporaryDir>

class SmallFileSystem {
  public:
    // `options` as mount -o takes them for tmpfs, e.g. "size=64k".
    explicit SmallFileSystem(const std::string& options);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Path(const std::string& name = "") const;
    // The names in the folder, sorted.
    std::string Listing() const;

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
