// Atomic file replacement through a temporary file and rename.
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Error.h"

namespace travik {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

void ReplaceFile(const std::string& path, std::string_view contents, bool keepBackup) {
    std::string tmp = path + ".tmp-XXXXXX";
    std::string buf = tmp;
    int fd = ::mkstemp(buf.data());
    if (fd < 0) throw TravikError("Не удается создать файл " + path + ": " + std::strerror(errno));
    tmp = buf;
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw TravikError("Ошибка записи файла " + path + ": " + std::strerror(err));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw TravikError("Ошибка записи файла " + path + ": " + std::strerror(err));
    }
    ::chmod(tmp.c_str(), 0644);
    if (keepBackup && FileExists(path)) {
        std::string bak = path + ".bak";
        ::unlink(bak.c_str());
        if (::link(path.c_str(), bak.c_str()) != 0) {
            // A file system without hard links: copy by rename is not possible without losing
            // the old name for a moment, so keep the backup as a plain copy.
            FILE* in = std::fopen(path.c_str(), "rb");
            FILE* out = in ? std::fopen(bak.c_str(), "wb") : nullptr;
            if (in && out) {
                char chunk[65536];
                size_t n;
                while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) std::fwrite(chunk, 1, n, out);
            }
            if (out) std::fclose(out);
            if (in) std::fclose(in);
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw TravikError("Не удается заменить файл " + path + ": " + std::strerror(err));
    }
}

}  // namespace travik
