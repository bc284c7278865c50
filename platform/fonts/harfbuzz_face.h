#pragma once
// A face as HarfBuzz reads it, its tables served by Qt's raw font: HarfBuzz
// then reads the very face Qt draws with, wherever Qt found it.
#include <memory>

#include <hb.h>

class QRawFont;

struct HarfBuzzRelease {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
using HarfBuzzFace = std::unique_ptr<hb_face_t, HarfBuzzRelease>;
using HarfBuzzFont = std::unique_ptr<hb_font_t, HarfBuzzRelease>;
using HarfBuzzBlob = std::unique_ptr<hb_blob_t, HarfBuzzRelease>;

// The face keeps its own copy of `raw`. An invalid raw font gives a face
// without tables.
HarfBuzzFace FaceOf(const QRawFont& raw);
