/*
 * Converts text between UTF-8 and the single-byte Windows code pages, using built-in tables for
 * bytes 0x80 to 0xFF of each page. NextCodePoint is the one strict UTF-8 decoder. DecodeUtf8 and
 * FromUtf8 both use it, so bad input raises CodePageError at the offset of the sequence's lead
 * byte. FromUtf8 passes ASCII through and looks up every other character in the page's 128-entry
 * table, writing 0x80 plus its index. ToUtf8 reverses this by indexing the table. A CodePage holds
 * only its number and a view into a static table, both chosen in the constructor.
 */
#include "CodePage.h"

#include <algorithm>
#include <cstdio>

namespace varnel {
namespace {

// The characters of bytes 0x80 to 0xFF of each page, as Windows defines
// them; U+FFFD marks a byte the page leaves undefined. Invisible characters
// and those written right to left are spelled as escapes.
struct Table {
  int number;
  // One UTF-16 unit for each byte from 0x80 to 0xFF, in byte order. Every character is in the
  // Basic Multilingual Plane, so one unit each.
  std::u16string_view upperHalf;
};
constexpr Table kTables[] = {
    {874,
     u"€����…�����������‘’“”•–—��������"
     u"\u00A0กขฃคฅฆงจฉชซฌญฎฏฐฑฒณดตถทธนบปผฝพฟ"
     u"ภมยรฤลฦวศษสหฬอฮฯะ\u0E31าำ\u0E34\u0E35\u0E36\u0E37\u0E38\u0E39\u0E3A����฿"
     u"เแโใไๅๆ\u0E47\u0E48\u0E49\u0E4A\u0E4B\u0E4C\u0E4D\u0E4E๏๐๑๒๓๔๕๖๗๘๙๚๛����"},
    {1250,
     u"€�‚�„…†‡�‰Š‹ŚŤŽŹ�‘’“”•–—�™š›śťžź"
     u"\u00A0ˇ˘Ł¤Ą¦§¨©Ş«¬\u00AD®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľż"
     u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
     u"ŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙"},
    {1251,
     u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—�™љ›њќћџ"
     u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
     u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
     u"абвгдежзийклмнопрстуфхцчшщъыьэюя"},
    {1252,
     u"€�‚ƒ„…†‡ˆ‰Š‹Œ�Ž��‘’“”•–—˜™š›œ�žŸ"
     u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
     u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
     u"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"},
    {1253,
     u"€�‚ƒ„…†‡�‰�‹�����‘’“”•–—�™�›����"
     u"\u00A0΅Ά£¤¥¦§¨©�«¬\u00AD®―°±²³΄µ¶·ΈΉΊ»Ό½ΎΏ"
     u"ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡ�ΣΤΥΦΧΨΩΪΫάέήί"
     u"ΰαβγδεζηθικλμνξοπρςστυφχψωϊϋόύώ�"},
    {1254,
     u"€�‚ƒ„…†‡ˆ‰Š‹Œ����‘’“”•–—˜™š›œ��Ÿ"
     u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
     u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖ×ØÙÚÛÜİŞß"
     u"àáâãäåæçèéêëìíîïğñòóôõö÷øùúûüışÿ"},
    {1255,
     u"€�‚ƒ„…†‡ˆ‰�‹�����‘’“”•–—˜™�›����"
     u"\u00A0¡¢£₪¥¦§¨©×«¬\u00AD®¯°±²³´µ¶·¸¹÷»¼½¾¿"
     u"\u05B0\u05B1\u05B2\u05B3\u05B4\u05B5\u05B6\u05B7\u05B8\u05B9�\u05BB\u05BC\u05BD\u05BE\u05BF"
     u"\u05C0\u05C1\u05C2\u05C3\u05F0\u05F1\u05F2\u05F3\u05F4�������"
     u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9\u05DA\u05DB\u05DC\u05DD\u05DE\u05DF"
     u"\u05E0\u05E1\u05E2\u05E3\u05E4\u05E5\u05E6\u05E7\u05E8\u05E9\u05EA��\u200E\u200F�"},
    {1256,
     u"€\u067E‚ƒ„…†‡ˆ‰\u0679‹Œ\u0686\u0698\u0688\u06AF‘’“”•–—\u06A9™\u0691›œ\u200C\u200D\u06BA"
     u"\u00A0،¢£¤¥¦§¨©\u06BE«¬\u00AD®¯°±²³´µ¶·¸¹\u061B»¼½¾\u061F"
     u"\u06C1\u0621\u0622\u0623\u0624\u0625\u0626\u0627\u0628\u0629\u062A\u062B\u062C\u062D\u062E\u062F"
     u"\u0630\u0631\u0632\u0633\u0634\u0635\u0636×\u0637\u0638\u0639\u063A\u0640\u0641\u0642\u0643"
     u"à\u0644â\u0645\u0646\u0647\u0648çèéêë\u0649\u064Aîï"
     u"\u064B\u064C\u064D\u064Eô\u064F\u0650÷\u0651ù\u0652ûü\u200E\u200F\u06D2"},
    {1257,
     u"€�‚�„…†‡�‰�‹�¨ˇ¸�‘’“”•–—�™�›�¯˛�"
     u"\u00A0�¢£¤�¦§Ø©Ŗ«¬\u00AD®Æ°±²³´µ¶·ø¹ŗ»¼½¾æ"
     u"ĄĮĀĆÄÅĘĒČÉŹĖĢĶĪĻŠŃŅÓŌÕÖ×ŲŁŚŪÜŻŽß"
     u"ąįāćäåęēčéźėģķīļšńņóōõö÷ųłśūüżž˙"},
    {1258,
     u"€�‚ƒ„…†‡ˆ‰�‹Œ����‘’“”•–—˜™�›œ��Ÿ"
     u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
     u"ÀÁÂĂÄÅÆÇÈÉÊË\u0300ÍÎÏĐÑ\u0309ÓÔƠÖ×ØÙÚÛÜƯ\u0303ß"
     u"àáâăäåæçèéêë\u0301íîïđñ\u0323óôơö÷øùúûüư₫ÿ"},
};
// Checked at compile time: a table of the wrong length fails the build. ToUtf8 relies on this,
// because it indexes b - 0x80 with no bounds check.
static_assert(std::all_of(std::begin(kTables), std::end(kTables), [](const Table& t) { return t.upperHalf.size() == 128; }));

// U+FFFD stands in the tables for undefined bytes. FromUtf8 refuses it outright, so a U+FFFD in
// the input is not turned into whichever undefined byte find reaches first.
constexpr char32_t kUndefined = 0xFFFD;

// Upper-case hexadecimal, zero-padded to at least `digits`: Hex(0x141, 4) is "0141", and wider
// values keep all their digits, as with 0x1F600 giving "1F600".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The code point starting at `at`, which moves past it.
char32_t NextCodePoint(std::string_view utf8, std::size_t& at) {
  const std::size_t start = at;
  // Always throws. It is declared to return char32_t only so that `return fail();` compiles. The
  // reported offset is the lead byte, even when a later byte is the bad one.
  const auto fail = [&]() -> char32_t {
    throw CodePageError("is not UTF-8 text (byte 0x" + Hex(static_cast<unsigned char>(utf8[start]), 2) + ")", start);
  };
  const unsigned char lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  // Continuation bytes expected: a lead of 0xC0–0xDF takes 1, 0xE0–0xEF takes 2, 0xF0 and above
  // take 3. A lead of 0x80–0xBF is a stray continuation byte and gets 0, which fails. A lead above
  // 0xF4 would exceed U+10FFFF.
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (more == 0 || lead > 0xF4) return fail();
  // The mask 0x3F >> more keeps the lead's payload bits: 5 bits for a two-byte lead, 4 for three
  // bytes, 3 for four. Lead 0xC5 gives 0x05.
  char32_t c = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    // Fails if the text ends mid-sequence or the byte does not have the 10xxxxxx form.
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return fail();
    c = (c << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // For C5 81 the loop gives (5 << 6) | 1 = 0x141, which passes. The overlong C0 80 decodes to 0,
  // which is below kSmallest[1] = 0x80, so it fails. UTF-16 surrogate values fail too.
  if (c < kSmallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return fail();
  return c;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) text += NextCodePoint(utf8, at);
  return text;
}

// Picks the sequence length from the value's range. 0x141 becomes 0xC0 | (0x141 >> 6) = 0xC5, then
// 0x80 | (0x141 & 0x3F) = 0x81.
std::string EncodeUtf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
               static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return utf8;
}

// On a match the constructor keeps a view of the static table and returns. Only when nothing
// matches has the loop gathered every table number, as "874, 1250, …", for the error message.
CodePage::CodePage(int number) : number_(number) {
  std::string known;
  for (const Table& table : kTables) {
    if (table.number == number) {
      upperHalf_ = table.upperHalf;
      return;
    }
    known += (known.empty() ? "" : ", ") + std::to_string(table.number);
  }
  throw std::invalid_argument("code page " + std::to_string(number) + " is not one varnel can write (" + known + ")");
}

std::string CodePage::FromUtf8(std::string_view utf8) const {
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t c = NextCodePoint(utf8, at);
    if (c < 0x80) {
      text += static_cast<char>(c);
      continue;
    }
    // find scans all 128 units. Characters above U+FFFF cannot be in a table, and the cast to
    // char16_t would cut them down to some other character, so they are excluded before the
    // search.
    const std::size_t index = c == kUndefined || c > 0xFFFF ? std::u16string_view::npos : upperHalf_.find(static_cast<char16_t>(c));
    // The message quotes the character's own UTF-8 bytes and its code point. The offset is where
    // that character starts.
    if (index == std::u16string_view::npos)
      throw CodePageError("contains " + std::string(utf8.substr(start, at - start)) + " (U+" + Hex(c, 4) +
                              "), which code page " + std::to_string(number_) + " cannot hold",
                          start);
    // index is below 128, so the byte written is between 0x80 and 0xFF.
    text += static_cast<char>(0x80 + index);
  }
  return text;
}

std::string CodePage::ToUtf8(std::string_view text) const {
  std::u32string decoded;
  for (const char byte : text) {
    const unsigned char b = static_cast<unsigned char>(byte);
    // Every byte maps to something: an undefined byte yields U+FFFD from the table. The code
    // points are gathered first and encoded in one pass.
    decoded += b < 0x80 ? char32_t{b} : char32_t{upperHalf_[b - 0x80]};
  }
  return EncodeUtf8(decoded);
}

}  // namespace varnel
