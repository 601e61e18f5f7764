// How a file's bytes become the UTF-8 text the conversion reads, and how the result goes back into the
// file's own form. Every input decodes, and encoding a decoded text gives back exactly the input bytes:
//
// - UTF-8, with or without a mark: the text is the bytes themselves (less the mark), no copy.
// - UTF-16 LE or BE, recognised by its mark: pairs become UTF-8 characters; an unpaired surrogate becomes
//   its own three-byte sequence (WTF-8); an odd trailing byte b becomes the code point U+110000 + b, which
//   lies beyond Unicode and so never stands for a real character, and comes back as that byte.
// - Anything else (8-bit text of some code page): each byte b becomes the character U+00b, so every byte
//   counts as one character and comes back unchanged. The window's Open reads such a file as
//   Windows-1252 instead, because it shows the text to a person; the command line writes files back, and
//   no code page it could guess would give back every byte of every other one, so it assumes none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace declank::cli {

enum class TextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, EightBit };

// A UTF-8 mark, then a UTF-16 mark (FF FE little-endian, FE FF big-endian), then valid UTF-8 (the empty
// input included), else 8-bit.
TextEncoding DetectEncoding(std::string_view bytes);
// The encoding that the bytes' mark names, where they open with one.
std::optional<TextEncoding> MarkedEncoding(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The byte-order mark of the encoding, empty for Utf8 and EightBit.
std::string_view MarkOf(TextEncoding encoding);

// True for the encodings whose text is a view of the bytes (Utf8, Utf8WithMark).
bool IsUtf8Form(TextEncoding encoding);

// The text of a UTF-8 form: `bytes` less the mark.
std::string_view Utf8Body(std::string_view bytes, TextEncoding encoding);

// The text of `bytes` as UTF-8 without a mark; for the UTF-8 forms a copy of Utf8Body.
std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// `text` in the encoding, with its mark. Sequences that decoding never produces (invalid UTF-8, or
// characters the 8-bit form cannot hold) come out as U+FFFD in UTF-16 and as "?" in 8-bit; the UTF-8 forms
// copy the bytes as they are.
std::string EncodeFromUtf8(std::string_view text, TextEncoding encoding);

}  // namespace declank::cli
