// Inflation of zlib chunks read from an input stream. A chunk is a 4-byte little-endian length L
// followed by one complete zlib stream of L bytes; L = 0 ends a sequence of chunks. All working
// memory comes from a scratch buffer the caller provides: nothing is allocated while decoding.
#pragma once

#include <cstdint>

namespace vhgl {

class IInputStream;

class IDecompressor {
public:
    virtual ~IDecompressor();

    // The uncompressed size of a full chunk.
    [[nodiscard]] virtual std::uint32_t GetChunkSize() const = 0;
    // The scratch size a caller should provide to DecompressChunk.
    [[nodiscard]] virtual std::uint32_t GetWorkSize() const = 0;
    // Decodes the next chunk of the stream into destination. *destinationSize holds the capacity
    // on entry and the bytes produced on return; *consumed (may be null) the bytes read from the
    // stream. A null scratch counts as a scratch of size 0. False on any failure; the destination
    // may then hold partial output.
    [[nodiscard]] virtual bool DecompressChunk(void* destination, std::uint32_t* destinationSize,
                                               IInputStream* stream, std::uint32_t* consumed, void* scratch,
                                               std::uint32_t scratchSize) = 0;
    // Skips `count` chunks (an end marker counts as a chunk). Returns count when all were skipped,
    // or -i when chunk i (from 0) was cut short. *consumed (may be null) gets the bytes read.
    [[nodiscard]] virtual std::int32_t SkipChunks(std::int32_t count, IInputStream* stream,
                                                  std::uint32_t* consumed) = 0;
};

class CZlibDecompressor : public IDecompressor {
public:
    CZlibDecompressor() = default;
    explicit CZlibDecompressor(std::uint32_t chunkSize) : chunkSize_(chunkSize) {}
    ~CZlibDecompressor() override;

    void SetChunkSize(std::uint32_t chunkSize) { chunkSize_ = chunkSize; }

    [[nodiscard]] std::uint32_t GetChunkSize() const override;
    // chunk size x 1.2 (in single precision, truncated) + 10240.
    [[nodiscard]] std::uint32_t GetWorkSize() const override;
    // The compressed bytes occupy the start of the scratch; the inflate state is carved from the
    // rest. The chunk must inflate in one pass to no more than the capacity.
    [[nodiscard]] bool DecompressChunk(void* destination, std::uint32_t* destinationSize, IInputStream* stream,
                                       std::uint32_t* consumed, void* scratch, std::uint32_t scratchSize) override;
    [[nodiscard]] std::int32_t SkipChunks(std::int32_t count, IInputStream* stream, std::uint32_t* consumed) override;

private:
    std::uint32_t chunkSize_ = 0;
};

}  // namespace vhgl
