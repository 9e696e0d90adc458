/*
 * Byte streams and the files behind them, with errors given as a Japanese message and a cause
 * line. TStream builds exact-size reads and writes, little-endian integers and Size on the Read,
 * Write and Seek that each stream supplies. TMemoryStream keeps its bytes in a buffer that grows,
 * and TFileStream works through stdio. OpenFileNoWait returns an owned descriptor in a
 * TOpenedFile. ReadOpenedFile can then read its bytes whole, or TFileStream can take the
 * descriptor over into a FILE. A file being written must be finished with Close, which alone
 * reports write, flush and sync failures; the destructor only closes.
 */
#include "Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

EFOpenError::EFOpenError(const std::filesystem::path& name, std::string cause)
    : EStreamError("ファイル " + name.string() + " を開けません", std::move(cause)) {}
// A zero error gives an empty cause, so the message stands alone.
EFCreateError::EFCreateError(const std::filesystem::path& name, int error)
    : EFCreateError(name, error ? ErrorCause(error, TErrorPlace::Folder) : std::string()) {}
EFCreateError::EFCreateError(const std::filesystem::path& name, std::string cause)
    : EStreamError("ファイル " + name.string() + " を作成できません", std::move(cause)) {}
EWriteError::EWriteError(const std::filesystem::path& name, int error)
    : EWriteError(name, ErrorCause(error, TErrorPlace::Folder)) {}
EWriteError::EWriteError(const std::filesystem::path& name, std::string cause)
    : EStreamError("ファイル " + name.string() + " の書き込みに失敗しました", std::move(cause)) {}

// Moves to the end to learn the size and then back, so the caller's position is unchanged.
std::int64_t TStream::Size() {
    std::int64_t position = Position();
    std::int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    // Goes through the virtual RaiseWriteError so a file stream can name its file and the system's
    // error.
    if (Write(buffer, count) != count) RaiseWriteError();
}

void TStream::RaiseWriteError() { throw EWriteError(); }

std::uint16_t TStream::ReadUInt16() {
    std::uint8_t b[2];
    ReadBuffer(b, 2);
    // Little-endian: the bytes 0x34, 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t TStream::ReadUInt32() {
    std::uint8_t b[4];
    ReadBuffer(b, 4);
    // The top byte is widened before its shift, since shifting an int holding 0x80 or more by 24
    // would reach its sign bit.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void TStream::WriteUInt16(std::uint16_t value) {
    std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    WriteBuffer(b, 2);
}

void TStream::WriteUInt32(std::uint32_t value) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    WriteBuffer(b, 4);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // Seek and Write keep FPosition at most the size, so this difference never wraps; at the end
    // it reads nothing.
    std::size_t n = std::min(count, FData.size() - FPosition);
    if (n > 0) std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    // Overwrites in place and grows only past the end: with size 10 and position 8, four bytes
    // make the size 12.
    if (FData.size() - FPosition < count) FData.resize(FPosition + count);
    std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = origin == soBeginning ? 0
                        : origin == soCurrent ? static_cast<std::int64_t>(FPosition)
                                              : static_cast<std::int64_t>(FData.size());
    std::int64_t size = static_cast<std::int64_t>(FData.size());
    // The result stays between 0 and the size, so a memory stream cannot be placed past its end.
    // With size 10 and position 4, Seek(-6, soCurrent) gives 0 and Seek(20, soBeginning) gives 10.
    // Capping the offset at the size first keeps base plus offset from overflowing.
    std::int64_t target =
        offset < 0 ? std::max<std::int64_t>(0, base + offset) : std::min(size, base + std::min(offset, size));
    FPosition = static_cast<std::size_t>(target);
    return target;
}

TFileHandle::~TFileHandle() {
    if (FFd >= 0) ::close(FFd);
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor already held is closed before the other's is taken over, and the other is
        // left empty.
        if (FFd >= 0) ::close(FFd);
        FFd = other.Release();
    }
    return *this;
}

int TFileHandle::Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

namespace {

TOpenedFile NotOpened(int error, bool refused = false) { return {TFileHandle(), error, refused, 0}; }

} // namespace

TOpenedFile OpenFileNoWait(const std::filesystem::path& name, TFileMode mode) {
    const int flags = mode == fmCreate ? O_RDWR | O_CREAT | O_TRUNC : O_RDONLY;
    // O_NONBLOCK keeps opening a FIFO from waiting for its other end. It is cleared below once the
    // file is accepted, so later reads wait normally.
    TFileHandle handle(::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat st {};
    if (!handle || ::fstat(handle.Get(), &st) != 0) return NotOpened(errno);
    if (mode == fmOpenRead && S_ISDIR(st.st_mode)) return NotOpened(EISDIR);
    // Reading takes only regular files, and creating refuses only FIFOs. Refused makes Cause give
    // kNotARegularFile instead of a system error text.
    if (mode == fmOpenRead ? !S_ISREG(st.st_mode) : S_ISFIFO(st.st_mode)) return NotOpened(EINVAL, true);
    if (::fcntl(handle.Get(), F_SETFL, ::fcntl(handle.Get(), F_GETFL) & ~O_NONBLOCK) != 0) return NotOpened(errno);
    return {std::move(handle), 0, false, st.st_size};
}

std::string TOpenedFile::Cause() const { return Refused ? kNotARegularFile : ErrorCause(Error); }

int ReadOpenedFile(const TOpenedFile& file, std::int64_t maxSize, std::string& bytes) {
    // A reported size already over the limit fails before any buffer is allocated.
    if (file.Size > maxSize) return EFBIG;
    // One byte more than the limit shows a file that grew past it while it was read.
    bytes.assign(static_cast<size_t>(file.Size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // A full buffer at maxSize plus one byte means the file holds more than the limit.
            if (bytes.size() > static_cast<size_t>(maxSize)) return EFBIG;
            // The buffer doubles, capped one past the limit: with Size 0 and maxSize 1000 it grows
            // 1, 2, 4 … 512, 1001.
            bytes.resize(std::min(bytes.size() * 2, static_cast<size_t>(maxSize) + 1));
        }
        const ssize_t n = ::read(file.Handle.Get(), bytes.data() + got, bytes.size() - got);
        // A read cut short by a signal is tried again; any other error is returned as it is.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

TFileStream::TFileStream(const std::filesystem::path& name, TFileMode mode) : FName(name), FMode(mode) {
    TOpenedFile file = OpenFileNoWait(name, mode);
    FFile = file.Handle ? ::fdopen(file.Handle.Get(), mode == fmCreate ? "w+b" : "rb") : nullptr;
    if (!FFile) {
        // When the descriptor opened but fdopen failed, errno is fdopen's, and the handle still
        // owns the descriptor and closes it on return.
        if (mode == fmCreate) throw EFCreateError(name, file.Handle ? errno : file.Error);
        throw EFOpenError(name, file.Handle ? ErrorCause(errno) : file.Cause());
    }
    file.Handle.Release(); // the stream closes it now
}

// Takes over a descriptor already open for writing; as fmCreate, its Close flushes and syncs.
TFileStream::TFileStream(TFileHandle file, const std::filesystem::path& name) : FName(name), FMode(fmCreate) {
    FFile = ::fdopen(file.Get(), "w+b");
    if (!FFile) throw EFCreateError(name, errno);
    file.Release(); // the stream closes it now
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) { return std::fread(buffer, 1, count, FFile); }

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
    // errno is cleared so that a short write with no system error is told as EIO. Only the first
    // failure is kept for RaiseWriteError and Close.
    errno = 0;
    std::size_t written = std::fwrite(buffer, 1, count, FFile);
    if (written != count && FWriteError == 0) FWriteError = errno ? errno : EIO;
    return written;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    // A zero move from the current place only asks for the position and leaves stdio's buffer
    // alone. A failing fseeko is not reported; ftello gives where the stream really is.
    if (offset != 0 || origin != soCurrent) fseeko(FFile, static_cast<off_t>(offset), whence);
    return static_cast<std::int64_t>(ftello(FFile));
}

void TFileStream::RaiseWriteError() { throw EWriteError(FName, FWriteError ? FWriteError : EIO); }

void TFileStream::Close() {
    if (!FFile) return;
    // The first failure, of a write, the flush, the sync or the close, is the one raised; the file
    // is closed either way.
    int error = FWriteError;
    if (FMode == fmCreate) {
        if (error == 0 && std::fflush(FFile) != 0) error = errno;
        // Files that cannot be synchronised (devices, pipes) answer EINVAL: nothing to wait for.
        if (error == 0 && ::fsync(::fileno(FFile)) != 0 && errno != EINVAL) error = errno;
    }
    if (std::fclose(FFile) != 0 && error == 0) error = errno;
    // Cleared before any throw so the destructor never closes it twice; a failed close in read
    // mode is ignored.
    FFile = nullptr;
    if (FMode == fmCreate && error != 0) throw EWriteError(FName, error);
}

} // namespace quillon
