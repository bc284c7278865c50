#include "platform/pdf/background_deflate.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Inflated(const std::string& bytes, std::size_t size) {
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK)
        return "not a deflated stream";
    out.resize(length);
    return out;
}

// Text that packs as a page does, and bytes that hardly pack at all.
std::string Piece(std::size_t size, unsigned seed) {
    std::string piece;
    unsigned state = seed;
    while (piece.size() < size) {
        state = state * 1103515245u + 12345u;
        piece +=
            seed % 2 == 0 ? "<0001>-11.9<002A>" : std::string(1, static_cast<char>(state >> 16));
    }
    piece.resize(size);
    return piece;
}

TEST(BackgroundDeflate, EachPieceComesBackAsItsOwnDeflatedBytes) {
    BackgroundDeflate deflater(6);
    EXPECT_FALSE(deflater.Busy());
    const std::vector<std::string> pieces = {Piece(0, 2),     Piece(1, 2),       Piece(40000, 2),
                                             Piece(70000, 3), Piece(3000000, 4), Piece(5, 5)};
    for (const std::string& piece : pieces) {
        deflater.Start(piece);
        EXPECT_TRUE(deflater.Busy());
        const BackgroundDeflate::Packed packed = deflater.Take();
        EXPECT_FALSE(deflater.Busy());
        ASSERT_TRUE(packed.deflated) << piece.size();
        EXPECT_EQ(Inflated(packed.bytes, piece.size() + 1), piece) << piece.size();
        if (piece.size() > 1000 && piece[0] == '<') {
            EXPECT_LT(packed.bytes.size(), piece.size() / 10);
        }
    }
    // A document given up half way leaves a piece started and never taken:
    // the end waits for it (the sanitizers see nothing left behind).
    deflater.Start(Piece(2000000, 6));
}

// A process that may not have another thread (the user's process limit is
// reached) still gets every piece deflated: in line, as it is started.
TEST(BackgroundDeflate, WithoutAThreadEachPieceIsDeflatedInLine) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a user with a process limit";
    const std::vector<std::string> pieces = {Piece(0, 2), Piece(70000, 3), Piece(40000, 2)};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A user with no other process: the limit of one is this process itself.
        const rlimit one{1, 1};
        if (setgid(65534) != 0 || setuid(65534) != 0 || setrlimit(RLIMIT_NPROC, &one) != 0)
            _exit(3);
        BackgroundDeflate deflater(6);
        if (deflater.InBackground())
            _exit(4);
        for (const std::string& piece : pieces) {
            deflater.Start(piece);
            if (!deflater.Busy())
                _exit(5);
            const BackgroundDeflate::Packed packed = deflater.Take();
            if (!packed.deflated || Inflated(packed.bytes, piece.size() + 1) != piece ||
                deflater.Busy())
                _exit(6);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
