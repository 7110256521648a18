// TOutput: buffers, file binding, whole-file loads and appending writes.
#include "foundation/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "foundation/message_box.h"
#include "foundation/status_reporter.h"

namespace {

// Stored access rights and creation dispositions of a bound file.
constexpr unsigned kAccessRead = 1;
// Rights and dispositions are kept as bits and codes so that Open can store one set while opening
// with another, and OpenStored can reuse the stored set on every later reopen.
constexpr unsigned kAccessWrite = 2;
constexpr unsigned kOpenExisting = 1;
constexpr unsigned kCreateAlways = 2;
constexpr unsigned kOpenAlways = 3;

// String-table ids of the buffer's own messages.
constexpr int kTextShortRead = 156;
constexpr int kTextUnableToLoad = 159;
constexpr int kTextUnableToWrite = 158;

int OpenFlags(unsigned access, unsigned disposition) {
  // O_CLOEXEC keeps the short-lived descriptor out of any child process started while the file is
  // open.
  int flags = O_CLOEXEC;
  if ((access & kAccessRead) != 0 && (access & kAccessWrite) != 0)
    flags |= O_RDWR;
  else if ((access & kAccessWrite) != 0)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  // CreateAlways empties an existing file, and OpenAlways only creates a missing one; OpenExisting
  // adds no flags, so the open fails when the file is absent.
  if (disposition == kCreateAlways) flags |= O_CREAT | O_TRUNC;
  if (disposition == kOpenAlways) flags |= O_CREAT;
  return flags;
}

int OpenPath(const std::string& path, unsigned access, unsigned disposition) {
  int fd;
  do {
    // The 0666 mode applies only when O_CREAT creates the file, and the process umask still
    // narrows it; an open interrupted by a signal is retried rather than reported as a failure.
    fd = ::open(path.c_str(), OpenFlags(access, disposition), 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string FullPath(const char* fileName) {
  std::error_code error;
  // When absolute cannot resolve the name, the name is stored as given, so Open still proceeds
  // with the relative path.
  std::filesystem::path full = std::filesystem::absolute(fileName, error);
  if (error) return fileName;
  return full.lexically_normal().string();
}

// Reads up to n bytes, retrying interrupted and partial reads. Returns the
// number of bytes read, or -1 when the first read fails.
long long ReadFully(int fd, unsigned char* into, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::read(fd, into + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      // A failure after some bytes arrived returns the partial count, which lets LoadFile treat it
      // as a short read instead of a failed one.
      if (done == 0) return -1;
      break;
    }
    // Zero bytes means end of file, for example when the file shrank after fstat measured it.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

}  // namespace

TOutput::TOutput(const char* fileName, int openMode) {
  if (fileName != nullptr) Open(fileName, openMode);
}

// Destroy already leaves every field in its default state, so Init on a live buffer releases the
// file, the text, the block and an owned heap.
void TOutput::Init() { Destroy(); }

void TOutput::Construct(const char* fileName, int openMode) {
  Init();
  if (fileName != nullptr) Open(fileName, openMode);
}

void TOutput::Destroy() {
  CloseFile();
  path_.clear();
  access_ = 0;
  disposition_ = 0;
  text_.Clear();
  text_.SetHeap(nullptr);
  FreeBlock();
  // The owned heap goes last because the text and the block may both have been allocated in it.
  if (ownsHeap_) PrivateHeapDestroy(heap_);
  heap_ = nullptr;
  ownsHeap_ = false;
  mode_ = kTextMode;
}

void TOutput::FreeBlock() {
  // Blocks know the heap that holds them, so this is right whichever heap is
  // current now.
  PrivateHeapFree(block_);
  block_ = nullptr;
  capacity_ = 0;
  used_ = 0;
  cursor_ = nullptr;
}

void TOutput::UseHeap(THeapHandle heap) {
  // The old heap and its ownership are captured first, so an owned heap is destroyed only after
  // the block has been copied out of it.
  THeapHandle previous = heap_;
  bool ownedPrevious = ownsHeap_;
  if (mode_ == kTextMode) {
    text_.SetHeap(heap);
  } else if (block_ != nullptr && heap != previous) {
    // Move the block so it never outlives the heap it claims to live in.
    void* moved = heap != nullptr ? PrivateHeapAllocIn(heap, capacity_)
                                  : PrivateHeapAlloc(capacity_, kHeapGenerateExceptions);
    // Throwing here leaves block_, heap_ and ownership untouched, so a failed move changes
    // nothing.
    if (moved == nullptr) throw std::bad_alloc();
    std::memcpy(moved, block_, capacity_);
    std::size_t used = used_;
    // The cursor is kept as an offset: a cursor 10 bytes into the old block becomes block_ + 10 in
    // the moved one.
    std::size_t cursorOffset = cursor_ != nullptr ? static_cast<std::size_t>(cursor_ - block_) : 0;
    bool hadCursor = cursor_ != nullptr;
    std::size_t capacity = capacity_;
    FreeBlock();
    block_ = static_cast<unsigned char*>(moved);
    capacity_ = capacity;
    used_ = used;
    cursor_ = hadCursor ? block_ + cursorOffset : nullptr;
  }
  heap_ = heap;
  ownsHeap_ = false;
  if (ownedPrevious && previous != heap) PrivateHeapDestroy(previous);
}

THeapHandle TOutput::CurrentHeap() const {
  if (mode_ == kTextMode) return text_.HeapOrShared();
  return heap_ != nullptr ? heap_ : ::CurrentHeap();
}

void TOutput::CreateOwnHeap() {
  // The text is emptied before its heap changes, because its storage may live in the owned heap
  // that is destroyed below.
  if (mode_ == kTextMode) text_.Clear();
  text_.SetHeap(nullptr);
  if (ownsHeap_) {
    FreeBlock();  // it lives in the heap about to go
    PrivateHeapDestroy(heap_);
  }
  heap_ = PrivateHeapCreate(0);
  ownsHeap_ = true;
  if (mode_ == kTextMode) text_.SetHeap(heap_);
}

void TOutput::SetBinary() { mode_ = kBinaryMode; }

void TOutput::AppendString(const TString& text) { text_.AppendString(text); }

void TOutput::AppendText(const char* text) { text_.Append(text); }

void TOutput::NewLines(int n) {
  if (n <= 0) return;
  // For example, n = 20 gives 16 pairs, which is 32 characters.
  if (n > 16) n = 16;
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "\r\n";
  text_.Append(lines.c_str());
}

void TOutput::Spaces(int n) {
  if (n <= 0) return;
  text_.Append(std::string(static_cast<std::size_t>(n), ' ').c_str());
}

void TOutput::Tabs(int n) {
  // A zero or negative n runs no iteration and appends nothing.
  for (int i = 0; i < n; ++i) text_.Append("\t");
}

void TOutput::CommentMarker(int kind) {
  TString marker;
  if (kind == 1) {
    TString percent;
    percent.LoadResource(151);
    // Kind 1 formats message 152 with the text of message 151 as its argument; the other kinds
    // load a single message.
    marker.FormatResource(152, percent);
  } else if (kind == 2) {
    marker.LoadResource(153);
  } else if (kind == 3) {
    marker.LoadResource(154);
  } else {
    marker.LoadResource(151);
  }
  text_.AppendString(marker);
}

void TOutput::Clear() {
  if (mode_ == kTextMode)
    text_.Clear();
  else
    FreeBlock();
}

void TOutput::ReserveBinary(std::size_t n) {
  void* resized;
  if (block_ == nullptr) {
    resized = heap_ != nullptr ? PrivateHeapAllocIn(heap_, n)
                               : PrivateHeapAlloc(n, kHeapGenerateExceptions);
  } else {
    // The reallocation keeps the old contents up to the new size, but used is still reset below,
    // so callers must set it again.
    resized = PrivateHeapReAlloc(block_, n);
  }
  if (resized == nullptr) throw std::bad_alloc();
  block_ = static_cast<unsigned char*>(resized);
  // The capacity is read back from the block header, which records the requested size n.
  capacity_ = PrivateHeapSize(block_);
  used_ = 0;
  cursor_ = block_;
}

int TOutput::OpenStored() {
  // Any descriptor left open by an earlier load is closed first, so a reopen never holds two.
  CloseFile();
  if (path_.empty()) return 0;
  fd_ = OpenPath(path_, access_, disposition_);
  return fd_ >= 0 ? 1 : 0;
}

int TOutput::Open(const char* fileName, int openMode) {
  unsigned access;
  unsigned disposition;
  unsigned storedAccess;
  unsigned storedDisposition;
  switch (openMode) {
    case kOpenRead:
      access = storedAccess = kAccessRead;
      disposition = storedDisposition = kOpenExisting;
      break;
    // A write mode empties the file once now, but stores read and write with OpenExisting, so each
    // later Reopen from WriteFile or FlushBinary appends instead of emptying the file again.
    case kOpenWrite:
      access = kAccessWrite;
      disposition = kCreateAlways;
      storedAccess = kAccessRead | kAccessWrite;
      storedDisposition = kOpenExisting;
      break;
    case kOpenReadWrite:
      access = storedAccess = kAccessRead | kAccessWrite;
      disposition = storedDisposition = kOpenAlways;
      break;
    default:
      return 0;
  }
  // The access and disposition are stored before the name is checked, so an empty name or a failed
  // open still replaces them while path_ keeps its old value.
  access_ = storedAccess;
  disposition_ = storedDisposition;
  if (fileName == nullptr || *fileName == '\0') return 0;
  std::string full = FullPath(fileName);
  int fd = OpenPath(full, access, disposition);
  if (fd < 0) return 0;
  ::close(fd);
  path_ = std::move(full);
  return 1;
}

int TOutput::Reopen() { return OpenStored(); }

void TOutput::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int TOutput::GetFileName(char* buffer, std::size_t n) const {
  if (buffer == nullptr || n == 0) return 0;
  // For example, a 10-character path with n = 8 copies 7 characters plus the terminator and
  // returns 0.
  std::size_t copied = path_.size() < n - 1 ? path_.size() : n - 1;
  std::memcpy(buffer, path_.data(), copied);
  buffer[copied] = '\0';
  return !path_.empty() && copied == path_.size() ? 1 : 0;
}

std::uint64_t TOutput::LoadFile() {
  if (Reopen() == 0) return 0;
  struct stat info {};
  // A size that fstat cannot read, or an empty file, leaves the buffer empty and shows no message.
  if (::fstat(fd_, &info) != 0 || info.st_size <= 0) {
    Clear();
    return 0;
  }
  std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  std::size_t wanted = static_cast<std::size_t>(size);
  unsigned char* into = nullptr;
  try {
    if (mode_ == kTextMode) {
      text_.Clear();
      text_.Reserve(wanted);
      into = reinterpret_cast<unsigned char*>(text_.Buffer());
    } else {
      // An existing block is reused only when its capacity equals the file size exactly; otherwise
      // it is resized, which also resets the cursor.
      if (block_ == nullptr || capacity_ != wanted) ReserveBinary(wanted);
      into = block_;
    }
  } catch (const std::bad_alloc&) {
    into = nullptr;  // too large to hold: reported as a failed load below
  }
  long long got = into != nullptr ? ReadFully(fd_, into, wanted) : -1;
  // A read of 0 bytes counts as a failure as well, since there is nothing to keep.
  if (got <= 0) {
    Clear();
    TString message;
    message.LoadResource(kTextUnableToLoad);
    ShowMessageBox(message.CStr(), TMessageButtons::Ok, TMessageIcon::Error);
    return 0;
  }
  std::size_t n = static_cast<std::size_t>(got);
  // For example, a 1000-byte file that yields 600 bytes asks the user whether to keep those 600
  // bytes.
  if (n < wanted) {
    TString question;
    question.FormatResource(kTextShortRead, static_cast<std::uint64_t>(n), size);
    if (ShowMessageBox(question.CStr(), TMessageButtons::OkCancel, TMessageIcon::Warning) ==
        TMessageResult::Cancel) {
      Clear();
      return 0;
    }
  }
  if (mode_ == kTextMode) {
    // The text is terminated at the bytes actually read, not at the reserved size.
    text_.Buffer()[n] = '\0';
  } else {
    used_ = n;
    cursor_ = block_;
  }
  return n;
}

std::size_t TOutput::WriteAtEnd(const char* bytes, std::size_t n) {
  // Seeking before the writes makes every write append, even for a descriptor opened without
  // O_APPEND.
  if (::lseek(fd_, 0, SEEK_END) < 0) return 0;
  std::size_t done = 0;
  while (done < n) {
    ssize_t put = ::write(fd_, bytes + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A write that accepts nothing ends the loop instead of retrying forever.
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

void TOutput::ReportWriteFailure() {
  TString message;
  message.FormatResource(kTextUnableToWrite, path_.c_str());
  ShowStatusText(message.CStr());
}

int TOutput::WriteFile() {
  const char* bytes;
  std::size_t n;
  if (mode_ == kTextMode) {
    bytes = text_.CStr();
    n = text_.Length();
  } else {
    bytes = reinterpret_cast<const char*>(block_);
    n = used_;
  }
  // An empty buffer succeeds without touching the file, so no file is created or opened.
  if (n == 0) return 1;
  std::size_t written = 0;
  if (Reopen() != 0) written = WriteAtEnd(bytes, n);
  CloseFile();
  // For example, with n = 100 and 60 bytes written, the text keeps the last 40 bytes, and the next
  // WriteFile appends only those.
  if (mode_ == kTextMode) {
    // Keep exactly what did not reach the file: no loss, no duplicate on retry.
    if (written == n)
      text_.Clear();
    else if (written > 0)
      text_.Assign(std::string(bytes + written, n - written).c_str());
  } else {
    // The unwritten tail moves to the block's front; with used 100 and 60 written, bytes 60 to 99
    // become bytes 0 to 39.
    if (written > 0) std::memmove(block_, block_ + written, n - written);
    used_ = n - written;
  }
  if (written == n) return 1;
  ReportWriteFailure();
  return 0;
}

int TOutput::FlushBinary() {
  if (used_ == 0) return 1;
  std::size_t written = 0;
  if (Reopen() != 0) written = WriteAtEnd(reinterpret_cast<const char*>(block_), used_);
  CloseFile();
  // The same compaction as WriteFile's binary branch; used_ keeps only the bytes that were not
  // written.
  if (written > 0) std::memmove(block_, block_ + written, used_ - written);
  used_ -= written;
  if (used_ == 0) return 1;
  ReportWriteFailure();
  return 0;
}
