// Wave-bank files from the builder's writers: a header file and a data file of one bank, and
// the empty header file.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

std::vector<std::uint8_t> Picked(std::uint8_t pick, const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> out(file.size() + 1);
    out[0] = pick;
    std::copy(file.begin(), file.end(), out.begin() + 1);
    return out;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    databuild::WaveBank bank;
    databuild::WaveBankCue cue;
    databuild::WaveBankEntry entry;
    entry.length = 64;
    entry.data = databuild::PcmBytes(std::vector<std::int16_t>(64, 0x1000));
    cue.entries = {entry};
    bank.cues = {cue};
    const databuild::WrittenWaveBank written = databuild::WriteWaveBank(bank);
    sink.Add("header", Picked(0, databuild::WrapBankFile("_HBW", written.block)));
    sink.Add("data", Picked(1, databuild::WrapBankFile("_DBW", written.waveData)));
    sink.Add("empty-header", Picked(0, databuild::WrapBankFile("_HBW", {})));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(wave_bank_file, Write)
