/*
 * Mounts a tmpfs over a fresh temporary folder when running as root, and detaches it on
 * destruction; without root, or if the mount fails, the folder stays a plain directory and
 * Mounted() is false.
 */
#include "tests/support/small_file_system.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>

SmallFileSystem::SmallFileSystem(const std::string& options) {
    mounted_ =
        getuid() == 0 && dir_.isValid() &&
        mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0, options.c_str()) == 0;
}

// MNT_DETACH unmounts even while files inside are still open.
SmallFileSystem::~SmallFileSystem() {
    if (mounted_)
        umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
}

std::string SmallFileSystem::Path(const std::string& name) const {
    return (dir_.path() + "/" + QString::fromStdString(name)).toStdString();
}

std::string SmallFileSystem::Listing() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name)
        .join(' ')
        .toStdString();
}
