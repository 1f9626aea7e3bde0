// Reads a fuzzer's byte string as a stream of small decisions. Once the bytes
// run out every read yields zero, so any input, the empty one included, makes
// a complete (if short) run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::size_t remaining() const { return size_ - pos_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool Bit() { return (Byte() & 1) != 0; }

    std::uint16_t U16() { return std::uint16_t(Byte() | (unsigned(Byte()) << 8)); }
    std::uint32_t U32() { return std::uint32_t(U16()) | (std::uint32_t(U16()) << 16); }
    std::uint64_t U64() { return std::uint64_t(U32()) | (std::uint64_t(U32()) << 32); }
    std::int32_t I32() { return std::int32_t(U32()); }

    // A value in 0..count-1 (count > 0), from one byte while count fits in it.
    std::size_t Below(std::size_t count)
    {
        if (count <= 256)
            return Byte() % count;
        return U32() % count;
    }

    // The next `length` bytes (fewer when the input ends).
    std::string Bytes(std::size_t length)
    {
        if (length > remaining())
            length = remaining();
        std::string out(reinterpret_cast<const char *>(data_ + pos_), length);
        pos_ += length;
        return out;
    }

    std::string Rest() { return Bytes(remaining()); }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
