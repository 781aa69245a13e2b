// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import modules

// The sensor page's view of the mouse's sensor tables, which live in
// device/MouseTables (the MouseTables singleton): DPI choices and bytes per
// sensor type, the polling rate and the stage numbering.
QtObject {
    readonly property var pollingLabels: MouseTables.pollingLabels
    readonly property int stageOff: MouseTables.stageOff

    function choices(sensorType) { return MouseTables.dpiChoices(sensorType) }
    function defaultStages(sensorType) { return MouseTables.defaultStages(sensorType) }
    // The reset stage is one-based; the stage buttons count from 0.
    function resetStageChoice(sensorType) { return MouseTables.resetStage(sensorType) - 1 }
    function resetColorList() { return MouseTables.indicatorResetColors.slice() }
    function dpiToByte(sensorType, dpi) { return MouseTables.dpiToByte(sensorType, dpi) }
    function byteToDpi(sensorType, value) { return MouseTables.byteToDpi(sensorType, value) }
    function stagesToBytes(sensorType, stages) { return MouseTables.stagesToBytes(sensorType, stages) }
    function bytesToStages(sensorType, bytes) { return MouseTables.bytesToStages(sensorType, bytes) }
    function pollingChoice(rate) { return MouseTables.pollingChoiceFromRate(Number(rate) & 0xff) }
    function reportRate(choice) { return MouseTables.rateFromPollingChoice(choice) }
    function stageChoice(stage) { return MouseTables.stageChoiceFromStage(stage) }
}
