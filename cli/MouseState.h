// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CliSession;

// The mouse's settings as one value, read either from the current profile
// (what the programs last stored) or from the mouse through its get commands.
struct MouseState {
    static constexpr int schema = 1;

    struct Macro {
        QString name;       // the library macro that holds the slot, if any
        int playCount = 1;
        QStringList lines;  // action lines
        QList<unsigned char> bytes;  // the slot's 128 bytes
    };

    bool fromDevice = false;
    int profile = 1;
    int sensorType = 0;
    int rateByte = 0;
    QVariantList dpiBytes;   // eight, or empty
    int stage = 0;
    QVariantList indicator;  // 24 numbers, or empty
    QVariantList palette;    // 24 numbers, or empty
    QVariantList effect;     // effect and its two options, or empty
    QList<QVariantList> codes;  // sixteen four-number button codes
    bool scrollSwap = false;
    int cursorSpeed = 0, scrollLines = 0, doubleClick = 0;
    QMap<int, Macro> macros;  // by slot 0-11, for the slots the buttons play
};

class StateReader {
public:
    explicit StateReader(CliSession &session) : s(session) {}

    // Both need the device connected: the sensor type is the mouse's own.
    bool readProfile(MouseState &state);
    bool readDevice(MouseState &state);

    // The current profile's sixteen codes; a missing entry keeps the
    // button's default, so a change of one button never clears the others.
    QList<QVariantList> profileCodes();
    QString macroNameForSlot(int slot);

    QJsonObject toJson(const MouseState &state);
    QStringList toText(const MouseState &state);
    // One line per setting the two states hold differently.
    QStringList differences(const MouseState &profile, const MouseState &device);

    // Conversions of the mouse's value tables that apply needs too.
    int rateHz(int rateByte) const;
    QVariantList stagesOf(int type, const QVariantList &bytes) const;
    QString effectWord(int effect) const;
    int effectNumber(const QString &word) const;  // 0 for none
    QVariantList dpiChoices(int type) const;       // led by 0, an unused stage
    QVariantList stageBytes(int type, const QVariantList &stages) const;
    QVariantList lightingBytes(int effect, int brightness, int speed) const;  // effect 0: off

    // The state a document of the shape toJson() writes asks for, on top of
    // base; every value is checked. An empty error means success.
    QString fromJson(const QJsonObject &document, const MouseState &base, MouseState &wanted);

private:
    void readMacros(MouseState &state, bool fromDevice);
    QString actionWords(const MouseState &state, int entry);

    CliSession &s;
};
