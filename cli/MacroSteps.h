// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Macros as text steps: "+KEY" press, "-KEY" release, "KEY" press and
// release, "50ms" pause. Key and mouse button names are the macro page's
// ("L Ctrl", "MS-L"); a name with a blank is quoted: "+L Ctrl" or +"L Ctrl".
namespace MacroSteps {

// The action lines of a macro file for the steps, one group per step; each
// argument is one step or several separated by blanks. An empty error means
// success.
QString parse(const QStringList &arguments, QList<QStringList> &steps);

// The steps of a macro file's action lines, quoted where needed, so the text
// reads back into the same lines.
QString fromLines(const QStringList &lines);

// The action lines a mouse slot's bytes stand for (header and end marker
// left out); playCount receives the header's count.
QStringList linesFromSlot(const QList<unsigned char> &bytes, int &playCount);

// How many leading steps fit a slot of slotBytes once encoded.
int stepsThatFit(const QList<QStringList> &steps, int slotBytes);

} // namespace MacroSteps
