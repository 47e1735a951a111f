#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QSoundEffect;

// Plays a WAV file given by its bare name, looked up in the game's folder. Returns at once;
// a missing file or a machine without audio is simply silent.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString& fileName) = 0;
};

class QtSound : public Sound {
public:
    explicit QtSound(QDir folder);
    ~QtSound() override;
    void play(const QString& fileName) override;

private:
    void start(const QString& fileName);
    QDir m_folder;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

// The tests' sound: remembers the names played.
class RecordedSound : public Sound {
public:
    void play(const QString& fileName) override { played.append(fileName); }
    QStringList played;
};
