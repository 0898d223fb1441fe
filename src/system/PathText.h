#pragma once
// Splitting a Windows path into its folder and its file name. Paths are bytes
// in the ANSI code page, so in a double-byte code page a "\" can be the second
// byte of a character; the lead-byte test says which bytes start such a pair,
// and a pair is never split.

#include <string>
#include <string_view>

namespace varnel {

using LeadByteTest = bool (*)(unsigned char byte);

// Single-byte code pages (1252 and friends): no byte leads a pair.
bool SingleByteCodePage(unsigned char byte);
// Code page 932 (Shift-JIS): 0x81-0x9F and 0xE0-0xFC lead a pair.
bool ShiftJisLeadByte(unsigned char byte);

// Everything up to and including the last "\" or ":" that is a character of
// its own; the empty text when there is none.
std::string FolderPart(std::string_view path, LeadByteTest isLeadByte);
// Everything after that character; the whole path when there is none.
std::string FileNamePart(std::string_view path, LeadByteTest isLeadByte);
// True when the path's last character is a "\" of its own.
bool EndsWithBackslash(std::string_view path, LeadByteTest isLeadByte);
// Offset of the first "\" that is a character of its own; npos when none.
std::size_t FirstBackslash(std::string_view path, LeadByteTest isLeadByte);

}  // namespace varnel
