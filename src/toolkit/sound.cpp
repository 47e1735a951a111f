#include "toolkit/sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

QtSound::QtSound(QDir folder) : m_folder(std::move(folder)) {}
QtSound::~QtSound() = default;

void QtSound::play(const QString& fileName) {
    // Opening the audio device can take a moment the first time; the caller never waits for it.
    QTimer::singleShot(0, [this, fileName] { start(fileName); });
}

void QtSound::start(const QString& fileName) {
    const QFileInfo file(m_folder.filePath(fileName));
    if (!file.isFile())
        return;
    auto& effect = m_effects[fileName];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    effect->play();
}
