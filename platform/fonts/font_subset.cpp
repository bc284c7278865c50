#include "platform/fonts/font_subset.h"

#include <hb-subset.h>

#include "platform/fonts/harfbuzz_face.h"

namespace {

struct InputRelease {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};

// What a PDF reader draws a TrueType font from; the hinting tables (cvt,
// fpgm, prep) and the rest stay behind.
constexpr hb_tag_t kTables[] = {HB_TAG('h', 'e', 'a', 'd'), HB_TAG('h', 'h', 'e', 'a'),
                                HB_TAG('m', 'a', 'x', 'p'), HB_TAG('l', 'o', 'c', 'a'),
                                HB_TAG('g', 'l', 'y', 'f'), HB_TAG('h', 'm', 't', 'x')};

bool HasTable(hb_face_t* face, hb_tag_t tag) {
    const HarfBuzzBlob table(hb_face_reference_table(face, tag));
    return hb_blob_get_length(table.get()) > 0;
}

// The face with those tables alone, as a font file: the subsetter cuts the
// tables a face's file lists, and a face served table by table lists none.
HarfBuzzFace Outlines(hb_face_t* face) {
    const HarfBuzzFace builder(hb_face_builder_create());
    for (const hb_tag_t tag : kTables) {
        const HarfBuzzBlob table(hb_face_reference_table(face, tag));
        if (hb_blob_get_length(table.get()) == 0)
            return nullptr;
        hb_face_builder_add_table(builder.get(), tag, table.get());
    }
    const HarfBuzzBlob file(hb_face_reference_blob(builder.get()));
    return HarfBuzzFace(hb_face_create(file.get(), 0));
}

}  // namespace

std::optional<QByteArray> SubsetFont(hb_face_t* face, const std::vector<quint32>& glyphs) {
    if (HasTable(face, HB_TAG('f', 'v', 'a', 'r')))
        return std::nullopt;
    const unsigned count = hb_face_get_glyph_count(face);
    for (const quint32 glyph : glyphs)
        if (glyph >= count)
            return std::nullopt;
    const HarfBuzzFace outlines = Outlines(face);
    const std::unique_ptr<hb_subset_input_t, InputRelease> input(hb_subset_input_create_or_fail());
    if (!outlines || !input)
        return std::nullopt;
    hb_set_t* const kept = hb_subset_input_glyph_set(input.get());
    for (const quint32 glyph : glyphs)
        hb_set_add(kept, glyph);
    // Glyph 0 keeps its outline: it is what a missing character shows.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING |
                                               HB_SUBSET_FLAGS_RETAIN_GIDS |
                                               HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const HarfBuzzFace subset(hb_subset_or_fail(outlines.get(), input.get()));
    if (!subset)
        return std::nullopt;
    // The subsetter leaves out a table it finds damaged; a font without it
    // would not draw.
    for (const hb_tag_t tag : kTables)
        if (!HasTable(subset.get(), tag))
            return std::nullopt;
    const HarfBuzzBlob file(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* const bytes = hb_blob_get_data(file.get(), &length);
    if (length == 0)
        return std::nullopt;
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

std::optional<QByteArray> SubsetFont(const QRawFont& font, const std::vector<quint32>& glyphs) {
    return SubsetFont(FaceOf(font).get(), glyphs);
}
