/*
 * Holds the one definition of the run's shared state; the start-up values stand both in the
 * initialisers and in ResetGlobals, so a change to one must be made in the other.
 */
#include "engine/GLOBALS.h"

GlobalSettings Settings;
Table<ChannelInfo> Channels(0, NumChannels);
ChannelInfo DispUnit;
ChannelInfo ForceUnit;
ChannelInfo SpeedUnit;
ChannelInfo TemperatureUnit;
int32_t MaxAutoLines = 20;
int32_t NumAutoLines = 10;
float FRHMin = 0, FRHMax = 0;
float RRHMin = 0, RRHMax = 0;
float TickSpacing = 0;
DataSetSlots DataSets;
int32_t CurrentDataset = 1;
int32_t OtherDataset = 2;

void ResetGlobals() {
    Settings = GlobalSettings();
    Channels.ReDim(0, NumChannels);
    DispUnit = ChannelInfo();
    ForceUnit = ChannelInfo();
    SpeedUnit = ChannelInfo();
    TemperatureUnit = ChannelInfo();
    MaxAutoLines = 20;
    NumAutoLines = 10;
    FRHMin = FRHMax = RRHMin = RRHMax = 0;
    TickSpacing = 0;
    // Slots are overwritten in place: a reference to a DataSet stays valid but now sees an empty
    // one.
    DataSets = DataSetSlots();
    CurrentDataset = 1;
    OtherDataset = 2;
}
