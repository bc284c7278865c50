/*
 * Gives HarfBuzz a face whose tables are fetched on demand: each request copies the named table
 * out of a QRawFont copy that the face owns, then wraps that copy in a read-only blob that deletes
 * it when HarfBuzz releases the blob.
 */
#include "platform/fonts/harfbuzz_face.h"

#include <QByteArray>
#include <QRawFont>

namespace {

hb_blob_t* ReferenceTable(hb_face_t* /*face*/, hb_tag_t tag, void* user) {
    // Unpacks the tag, first character in the high byte, into the name that fontTable expects.
    const char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                          static_cast<char>(tag >> 8), static_cast<char>(tag), '\0'};
    auto* table = new QByteArray(static_cast<const QRawFont*>(user)->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return nullptr;  // HarfBuzz takes it for an empty table
    }
    return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()),
                          HB_MEMORY_MODE_READONLY, table,
                          [](void* bytes) { delete static_cast<QByteArray*>(bytes); });
}

}  // namespace

HarfBuzzFace FaceOf(const QRawFont& raw) {
    // The QRawFont copy lives until HarfBuzz destroys the face, so the user pointer stays valid
    // for every table request.
    return HarfBuzzFace(
        hb_face_create_for_tables(ReferenceTable, new QRawFont(raw),
                                  [](void* font) { delete static_cast<QRawFont*>(font); }));
}
