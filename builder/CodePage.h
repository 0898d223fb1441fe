#pragma once
// The package's texts are bytes of one Windows ANSI code page, the one the
// end user's Windows shows them in; the vendor writes UTF-8. The builder
// carries its own tables of the single-byte pages (874 and 1250 to 1258), so
// the same manifest gives the same bytes wherever varnel runs, and a page
// that is not there is refused rather than guessed.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varnel {

// A text that cannot be written in the code page. what() is the complaint
// without its subject ("contains Ł (U+0141), which code page 1252 cannot
// hold"), for the caller to say whose text it is; offset is the UTF-8 byte
// where the trouble starts.
struct CodePageError : std::runtime_error {
  CodePageError(const std::string& message, std::size_t offset) : std::runtime_error(message), offset(offset) {}
  std::size_t offset;
};

// The code points of UTF-8 text; raises CodePageError for bytes that are not
// UTF-8 (overlong forms, surrogates and cut sequences included).
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

class CodePage {
 public:
  static constexpr int kDefault = 1252;  // Windows' Western European page

  // Raises std::invalid_argument naming the pages there are.
  explicit CodePage(int number = kDefault);

  int Number() const { return number_; }
  // Raises CodePageError for text that is not UTF-8 or holds a character
  // this page has not got.
  std::string FromUtf8(std::string_view utf8) const;
  // A byte the page leaves undefined comes out as U+FFFD.
  std::string ToUtf8(std::string_view text) const;

 private:
  int number_;
  std::u16string_view upperHalf_;  // the characters of bytes 0x80 to 0xFF
};

}  // namespace varnel
