/*
 * Builds a small game in memory as a map from relative path to bytes and writes it to a folder.
 * The texts are compiled in through the included list, while the picture and the sound are
 * computed when asked for: the star by testing sample points against a polygon, the pop by filling
 * a WAV header and samples byte by byte. Write refuses a folder that holds anything before it
 * creates its first file.
 */
#include "app/pack/StarterContent.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/render/Bitmap.h"

namespace fs = std::filesystem;

namespace sprout {
namespace starter_content {

// The included list must expand to pairs of path and text. The texts are plain C strings, which
// end at the first zero byte, so binary files are added by Files instead.
const std::pair<const char*, const char*> kTextFiles[] = {
#include "StarterFiles.inc"
};

// Whether (x, y) lies inside the star polygon (even-odd rule).
bool InsideStar(const double (*pts)[2], int n, double x, double y) {
    // Follows a line from the point towards larger x and flips at each edge it crosses; an odd
    // number of crossings means inside.
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, which closes the polygon.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // Comparing both ends with the same strict test counts a corner shared by two edges
        // correctly and skips level edges, so the division below never has a zero divisor.
        if ((pts[i][1] > y) != (pts[j][1] > y) &&
            x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside;
}

// Low byte first, the byte order of WAV files, whatever the machine uses.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
// Low half first: 22050 is 0x5622 and comes out as 22 56 00 00.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace starter_content

std::string StarterContent::StarPng() {
    constexpr int kSide = 128;
    constexpr double kPi = 3.14159265358979323846;
    double pts[10][2];
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips, odd ones the notches between them, 36 degrees apart. Point 0
        // lies at angle -90 degrees, at (64, 6).
        double r = (i % 2 == 0) ? 60.0 : 25.0;
        double a = -kPi / 2 + i * kPi / 5;
        pts[i][0] = 64 + r * std::cos(a);
        pts[i][1] = 66 + r * std::sin(a);
    }
    engine::Bitmap b(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        uint8_t* row = b.Row(y);
        for (int x = 0; x < kSide; ++x) {
            int hits = 0;  // 4x4 samples per pixel for smooth edges
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += starter_content::InsideStar(pts, 10, x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
            row[x * 4 + 0] = 250;
            // The last row gives 190 + 127 / 4 = 221, so the sum fits in a byte.
            row[x * 4 + 1] = static_cast<uint8_t>(190 + y / 4);
            row[x * 4 + 2] = 40;
            // Coverage becomes alpha: 16 hits give 255, 8 give 127 and none gives 0.
            row[x * 4 + 3] = static_cast<uint8_t>(hits * 255 / 16);
        }
    }
    return b.EncodePng();
}

std::string StarterContent::PopWav() {
    constexpr int kRate = 22050;
    // Multiplies before dividing because this is whole-number arithmetic: 330750 / 100 gives 3307
    // samples, while 15 / 100 alone would be 0.
    constexpr int kSamples = kRate * 15 / 100;  // 0.15 s
    std::string pcm;
    double phase = 0;
    for (int i = 0; i < kSamples; ++i) {
        double t = static_cast<double>(i) / kRate;
        double freq = 900 - 2400 * t;  // a falling blip
        // Adds up the phase step by step, so the wave stays continuous while the frequency falls
        // from 900 to about 540 Hz.
        phase += 2 * 3.14159265358979323846 * freq / kRate;
        // The factor 0.6 keeps the peak below 19661, well inside 16 bits; the decay leaves about
        // 2% of it at the end.
        double v = std::sin(phase) * std::exp(-t * 25) * 0.6;
        // Goes through int16_t so that negative samples keep their two's complement bits: -1 is
        // written as FF FF.
        starter_content::Put16(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
    std::string wav = "RIFF";
    // Counts everything after this field: 36 header bytes and the samples, 36 + 6614 = 6650.
    starter_content::Put32(wav, static_cast<uint32_t>(36 + pcm.size()));
    wav += "WAVEfmt ";
    // Length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    starter_content::Put32(wav, 16);
    starter_content::Put16(wav, 1);  // PCM
    starter_content::Put16(wav, 1);  // mono
    starter_content::Put32(wav, kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono and must change with it.
    starter_content::Put32(wav, kRate * 2);
    starter_content::Put16(wav, 2);
    starter_content::Put16(wav, 16);
    wav += "data";
    starter_content::Put32(wav, static_cast<uint32_t>(pcm.size()));
    return wav + pcm;
}

std::map<std::string, std::string> StarterContent::Files() {
    std::map<std::string, std::string> files;
    for (auto& [path, text] : starter_content::kTextFiles) files[path] = text;
    files["art/star.png"] = StarPng();
    files["sound/pop.wav"] = PopWav();
    return files;
}

bool StarterContent::Write(const std::string& dir, std::string& error) {
    std::error_code ec;
    // A folder that does not exist yet is fine; create_directories makes it below.
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec)) return error = "'" + dir + "' is not a folder", false;
        if (!fs::is_empty(dir, ec)) return error = "'" + dir + "' is not empty; --init only fills a new or empty folder", false;
    }
    for (auto& [path, bytes] : Files()) {
        fs::path target = fs::path(dir) / path;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return error = "cannot create '" + target.parent_path().string() + "': " + ec.message(), false;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the test below.
        out.close();
        if (!out) return error = "cannot write '" + target.string() + "'", false;
    }
    return true;
}

}  // namespace sprout
