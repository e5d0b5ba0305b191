/*
 * Keeps short text in a fixed array inside the object, with a one-byte length beside it.
 * Constructors and assignments all pass through assign, which empties the string and hands over to
 * append, the one place where characters are clipped to the room left. Shortening only lowers the
 * length, so old characters stay in the array, and view() marks off the part that counts.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace install {

// A string that holds at most N characters, as the installer's strings always did: storing
// or appending more keeps the first characters and drops the rest.
template <std::size_t N>
class BoundedString {
    // The upper limit is what the one-byte length_ can count.
    static_assert(N >= 1 && N <= 255, "a bounded string holds 1 to 255 characters");

public:
    static constexpr std::size_t capacity = N;

    BoundedString() = default;
    BoundedString(std::string_view s) { assign(s); }
    BoundedString(const char* s) { assign(s); }
    BoundedString(const std::string& s) { assign(s); }
    template <std::size_t M>
    BoundedString(const BoundedString<M>& other) {
        assign(other.view());
    }

    template <std::size_t M>
    BoundedString& operator=(const BoundedString<M>& other) {
        assign(other.view());
        return *this;
    }

    void assign(std::string_view s) {
        length_ = 0;
        append(s);
    }
    void append(std::string_view s) {
        // length_ never exceeds N, so the subtraction cannot wrap. With N = 3 and two characters
        // held, appending "abc" adds just "a"; a full string takes nothing.
        std::size_t n = std::min(s.size(), N - length_);
        std::copy_n(s.begin(), n, chars_.begin() + length_);
        length_ = static_cast<std::uint8_t>(length_ + n);
    }
    void append(char c) { append(std::string_view(&c, 1)); }
    BoundedString& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    BoundedString& operator+=(char c) {
        append(c);
        return *this;
    }

    // Deletes `count` characters from `pos` (0-based), as far as there are any.
    void erase(std::size_t pos, std::size_t count) {
        if (pos >= length_) return;
        // Cutting count to what follows pos keeps the copy inside the text: erase(1, 2) on "ABCDE"
        // moves "DE" down to give "ADE", length 3.
        count = std::min(count, length_ - pos);
        std::copy(chars_.begin() + pos + count, chars_.begin() + length_, chars_.begin() + pos);
        length_ = static_cast<std::uint8_t>(length_ - count);
    }
    void popBack() {
        if (length_ > 0) --length_;
    }
    void clear() { length_ = 0; }

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    bool full() const { return length_ == N; }
    char back() const { return length_ ? chars_[length_ - 1] : '\0'; }
    // The index is not checked; callers keep it below size().
    char operator[](std::size_t i) const { return chars_[i]; }

    // The view points into this object and has no terminating zero, so it must not outlive the
    // string or be used as a C string.
    std::string_view view() const { return {chars_.data(), length_}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const BoundedString& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, N> chars_{};
    std::uint8_t length_ = 0;
};

}  // namespace install
