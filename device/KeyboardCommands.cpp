// The keyboard's command set, and the code exchange and report-rate pair
// that the mouse shares.
#include "Hid_Thread.h"

namespace {
constexpr char getFailed[] = "cmd Failed";

// Answer bytes from position first on, one per out-parameter.
void copyOut(const Hid_Thread::Report &answer, int first, std::initializer_list<uchar *> targets)
{
    for (uchar *target : targets)
        *target = answer[std::size_t(first++)];
}
} // namespace

bool Hid_Thread::hid_00H_GetSecrecyCode(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4)
{
    const GetResult r = runGet("cmd Failed 00", 0x00, {byte1, byte2, byte3, byte4, 0, 0}, Report{});
    if (r.ok)
        copyOut(r.answer, 2, {&byte1, &byte2, &byte3, &byte4});
    return r.ok;
}

bool Hid_Thread::hid_01H_SetReportRate(uchar rate) { return startSet("cmd Failed 01", 0x01, {rate}, true); }

bool Hid_Thread::hid_02H_SetCurrentProfile(uchar profile) { return startSet("cmd Failed 02", 0x02, {profile}, false); }

bool Hid_Thread::hid_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return startSet("cmd Failed 03", 0x03, {byte1, byte2, byte3, byte4}, false);
}

bool Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4)
{
    return startSet("cmd Failed 04", 0x04, {sens1, sens2, sens3, sens4}, true);
}

bool Hid_Thread::hid_07H_SetControlIndicatorLight(uchar effect, uchar frequenty)
{
    return startSet("cmd Failed 07", 0x07, {effect, frequenty}, false);
}

bool Hid_Thread::hid_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color,
                                    uchar direction)
{
    return startSet("cmd Failed 08", 0x08, {option, effect, speed, light, color, direction}, true);
}

bool Hid_Thread::hid_09H_SetKeyboardMode(uchar mode) { return startSet("cmd Failed 09", 0x09, {mode}, true); }

bool Hid_Thread::hid_0DH_SetKeyMatrix(uchar *src512)
{
    return startSet("cmd Failed 0D", 0x0D, {0x00, 0x00, 0x08}, true, src512, 512);
}

bool Hid_Thread::hid_0EH_SetKeyOnOff(uchar *src21) { return startSet("cmd Failed 0E", 0x0E, {0x00, 0x00, 0x15}, true, src21, 21); }

bool Hid_Thread::hid_11H_SetMacroKey(uchar macroId, uchar *src192)
{
    return startSet("cmd Failed 11", 0x11, {0x00, macroId, 0x03}, true, src192, 192);
}

bool Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar option, uchar *src512)
{
    return startSet("cmd Failed 12", 0x12, {0x00, index, 0x08, option}, true, src512, 512);
}

bool Hid_Thread::hid_13H_SetRecoveryData() { return startSet("cmd Failed 13", 0x13, {0xFF}, false); }

bool Hid_Thread::hid_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue)
{
    return startSet("cmd Failed 14", 0x14, {0x00, index, rValue, gValue, bValue}, false);
}

bool Hid_Thread::hid_80H_GetFWVersion(QString &version)
{
    const GetResult r = runGet(getFailed, 0x80, {}, presetWith(0x80, 2, {}));
    if (!r.ok) {
        version = QStringLiteral("unknown");
        return false;
    }
    version = QString::number(r.answer[2], 16) + QLatin1Char('.')
              + QStringLiteral("%1").arg(r.answer[3], 2, 16, QLatin1Char('0')).toUpper();
    return true;
}

bool Hid_Thread::hid_81H_GetReportRate(uchar &rate)
{
    const GetResult r = runGet(getFailed, 0x81, {}, presetWith(0x81, 2, {rate}));
    if (r.ok)
        rate = r.answer[2];
    return r.ok;
}

bool Hid_Thread::hid_82H_GetCurrentProfile(uchar &profile)
{
    const GetResult r = runGet(getFailed, 0x82, {}, presetWith(0x82, 2, {profile}));
    if (r.ok)
        profile = r.answer[2];
    return r.ok;
}

bool Hid_Thread::hid_83H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4)
{
    const GetResult r = runGet(getFailed, 0x83, {}, presetWith(0x83, 2, {byte1, byte2, byte3, byte4}));
    if (r.ok)
        copyOut(r.answer, 2, {&byte1, &byte2, &byte3, &byte4});
    return r.ok;
}

bool Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1, uchar &sens2, uchar &sens3, uchar &sens4)
{
    const GetResult r = runGet(getFailed, 0x84, {}, presetWith(0x84, 2, {sens1, sens2, sens3, sens4}));
    if (r.ok)
        copyOut(r.answer, 2, {&sens1, &sens2, &sens3, &sens4});
    return r.ok;
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &effect, uchar &speed, uchar &light, uchar &color, uchar &direction)
{
    const GetResult r = runGet(getFailed, 0x88, {}, presetWith(0x88, 3, {effect, speed, light, color, direction}));
    if (r.ok)
        copyOut(r.answer, 3, {&effect, &speed, &light, &color, &direction});
    return r.ok;
}

bool Hid_Thread::hid_89H_GetKeyboardMode(uchar &mode)
{
    const GetResult r = runGet(getFailed, 0x89, {}, presetWith(0x89, 2, {mode}));
    if (r.ok)
        mode = r.answer[2];
    return r.ok;
}

bool Hid_Thread::hid_8DH_GetKeyMatrix(uchar *src512) { return runGet(getFailed, 0x8D, {}, presetWith(0x8D, 2, {}), src512, 512).ok; }

bool Hid_Thread::hid_8EH_GetKeyOnOff(uchar *src21) { return runGet(getFailed, 0x8E, {}, presetWith(0x8E, 2, {}), src21, 21).ok; }

bool Hid_Thread::hid_91H_GetMacroKey(uchar macroId, uchar *src192)
{
    return runGet(getFailed, 0x91, {0x00, macroId}, presetWith(0x91, 2, {}), src192, 192).ok;
}

bool Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar *src512)
{
    return runGet(getFailed, 0x92, {0x00, index}, presetWith(0x92, 2, {}), src512, 512).ok;
}

bool Hid_Thread::hid_94H_GetColor(uchar index, uchar &rValue, uchar &gValue, uchar &bValue)
{
    const GetResult r = runGet(getFailed, 0x94, {0x00, index}, presetWith(0x94, 4, {rValue, gValue, bValue}));
    if (r.ok)
        copyOut(r.answer, 4, {&rValue, &gValue, &bValue});
    return r.ok;
}
