#include "series/series_work_file.h"

#include "shell/string_text.h"

namespace {
constexpr int kWorkFileId = 9678;
}  // namespace

TSeriesWorkFile::TSeriesWorkFile(std::string name, std::function<void(const std::string&)> message)
    : name_(std::move(name)), file_(name_, std::ios::binary | std::ios::trunc), message_(std::move(message)) {
  if (!file_) {
    failed_ = true;
    message_(FormatStringText(kWorkFileId, name_.c_str()));
  }
}

void TSeriesWorkFile::Copy(const std::string& report) {
  if (failed_ || written_ > report.size()) return;
  file_.write(report.data() + written_, static_cast<std::streamsize>(report.size() - written_));
  file_.flush();
  written_ = report.size();
  if (!file_) {
    failed_ = true;
    message_(FormatStringText(kWorkFileId, name_.c_str()));
  }
}
