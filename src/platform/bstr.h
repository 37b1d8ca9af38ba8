#pragma once
// Length-prefixed UTF-16 texts as the host program's object interface passes them. A BSTR points
// at the first code unit; the byte length (32 bits) sits just before it and a zero unit after the
// last. nullptr stands for the empty text.
#include <cstdint>
#include <cstring>
#include <new>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A new text of `length` units copied from `text` (left as zero units when text is nullptr);
// nullptr when it cannot be allocated.
inline BSTR SysAllocStringLen(const OLECHAR* text, unsigned length) {
    constexpr std::size_t header = sizeof(std::uint32_t);
    const std::uint64_t bytes = std::uint64_t{length} * sizeof(OLECHAR);
    if (bytes > 0xFFFFFFFFu - 2 * header) return nullptr;
    auto* block = static_cast<unsigned char*>(::operator new(header + bytes + sizeof(OLECHAR), std::nothrow));
    if (!block) return nullptr;
    const auto size = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &size, header);
    BSTR s = reinterpret_cast<BSTR>(block + header);
    if (text) {
        std::memcpy(s, text, bytes);
    } else {
        std::memset(s, 0, bytes);
    }
    s[length] = 0;
    return s;
}

// A new copy of a zero-terminated text; nullptr for nullptr.
inline BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    unsigned n = 0;
    while (text[n]) ++n;
    return SysAllocStringLen(text, n);
}

// The number of units of the text (0 for nullptr).
inline unsigned SysStringLen(BSTR text) {
    if (!text) return 0;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof bytes, sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

// Frees a text made by SysAllocString or SysAllocStringLen; nullptr is allowed.
inline void SysFreeString(BSTR text) {
    if (text) ::operator delete(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}
