/*
 * Loads Qt's font family list on a thread joined at destruction.
 */
#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

FontListLoader::FontListLoader() : m_thread([] { QFontDatabase::families(); }) {}

FontListLoader::~FontListLoader() {
    m_thread.join();
}
