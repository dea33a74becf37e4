// The bytes of an XML document written elsewhere turned into the UTF-8 text the program holds
// in memory, in the encoding its byte-order mark or its declaration names: UTF-8, UTF-16 (either
// byte order), windows-1250, ISO-8859-2 and ISO-8859-1 (US-ASCII is UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace merilon {

// The document as UTF-8, without a byte-order mark. Without a mark or a declared encoding the
// bytes are UTF-8, as XML prescribes. False with a message when the encoding is none of those
// above while the bytes hold more than ASCII, or when UTF-16 is cut in the middle of a character
// or holds an unpaired surrogate. `head`: the bytes are only the start of a file, and a character
// cut at their end is left out.
bool decodeXmlDocument(std::string_view bytes, std::string& utf8, std::string& error,
                       bool head = false);

// The same in the bytes' own place: a UTF-8 document of a few hundred megabytes is not copied.
bool decodeXmlDocumentInPlace(std::string& bytes, std::string& error);

// Decodes single-byte ISO-8859-2 text to UTF-8.
std::string decodeIso8859_2(std::string_view bytes);

}  // namespace merilon
