#pragma once

// The state that the engine and the workbench share for the whole run: the record types of a dataset and
// of the settings, the channel table, the display units, the contour-level limits, the plot range and the
// three dataset slots. Tables are allocated from 0 and filled from 1 unless said otherwise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Tables.h"
#include "platform/Variant.h"

using platform::Table;
using platform::Table2;
using platform::Variant;

// Channel numbers; rows 8 and 9 of the raw and value tables hold the ride heights.
enum ChannelNumber : int {
    TotalDownforce = 1,
    Drag = 2,
    PercentFront = 3,
    LiftToDrag = 4,
    FrontDownforce = 5,
    RearDownforce = 6,
    RearLiftToDrag = 7,
    FrontRideHeightRow = 8,
    RearRideHeightRow = 9,
};
constexpr int NumChannels = 7;
constexpr int LastValueRow = 9;

// One channel, one display unit, or one dataset's contour values.
struct ChannelInfo {
    std::string Name;
    std::string ShortName;
    std::string Units;
    float Factor = 0;  // display value = stored value x Factor
    float Min = 0;     // contour levels, stored units
    float Max = 0;
    float Step = 0;
    float Resolution = 0;
    int32_t Colour = 0;  // 0x00BBGGRR
    int32_t DefaultColour = 0;
    std::string Format;

    bool operator==(const ChannelInfo&) const = default;
};

// What a dataset file or the dataset editor supplies.
struct SourceDataInfo {
    std::string Description;
    Table2<Variant> RawData;  // (0 To 9, 0 To NumPoints): raw row r of point p; empty counts as 0
    int32_t NumPoints = 0;
    float FWRefAngle = 0;
    float FWdczf = 0;
    float FWdczr = 0;
    float FWdcx = 0;
    float TriangulationFactor = 0;  // minimum thinness ratio of hull triangles
    float DispConversion = 0;       // raw ride height / DispConversion = mm
    float ForceConversion = 0;      // raw force / ForceConversion = internal force units

    bool operator==(const SourceDataInfo&) const = default;
};

struct MapPoint {
    float X = 0;  // FRH, mm
    float Y = 0;  // RRH, mm
    bool operator==(const MapPoint&) const = default;
};

struct MapEdge {
    int32_t V1 = 0;
    int32_t V2 = 0;
    bool operator==(const MapEdge&) const = default;
};

struct EdgeLink {
    int32_t Edge = 0;  // number of the edge in Edges that forms this side, from 1; 0 while the side has none
    int32_t Flag = 0;  // neighbouring triangle across this side, 0 on the perimeter
    bool operator==(const EdgeLink&) const = default;
};

// One straight piece of a contour line inside one triangle, plot coordinates: X is RRH, Y is FRH.
struct IsoSegment {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    bool operator==(const IsoSegment&) const = default;
};

// Which indices of a SparseTable4 choose the bucket an element is chained in; the other indices make its key
// within the bucket.
enum class SparseBuckets {
    // (a, b), numbered with b major: heads grow up to the highest bucket written, so a table whose second
    // index is filled from the low end (perimeter positions) costs only what it uses.
    FirstTwo,
    // a alone, each bucket holding all (b, c, d) of its a: one head per first index (triangle), however
    // many levels the table has.
    First,
};

// A four-dimensional table that stores only the elements that were written: the contour segments and
// perimeter crossings are few against the size of their index space (triangles x levels x sides x
// channels). An element never written reads as the default value (all zero, or empty).
//
// Elements live in one pool, chained per bucket and kept in ascending order of their key within it, so what
// the table reads and walks does not depend on the order its elements were written in. A table that stays
// empty costs nothing.
template <class T, SparseBuckets Buckets = SparseBuckets::FirstTwo>
class SparseTable4 {
  public:
    void ReDim(std::array<int, 4> upper) {
        uint64_t inner = 1;
        for (size_t n = 0; n < 4; ++n) {
            if (upper[n] < -1) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            if (n >= FirstInner) {
                inner *= static_cast<uint64_t>(upper[n]) + 1;
            }
        }
        // The key within a bucket is 32 bits.
        if (inner > UINT32_MAX) {
            platform::Raise(platform::ErrorNumber::Overflow);
        }
        upper_ = upper;
        allocated_ = true;
        heads_.clear();
        heads_.shrink_to_fit();
        blocks_.clear();
        stored_ = 0;
    }
    void Erase() { *this = SparseTable4(); }
    bool IsAllocated() const { return allocated_; }
    int UpperBound(int dimension) const {
        if (!allocated_ || dimension < 1 || dimension > 4) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        return upper_[static_cast<size_t>(dimension - 1)];
    }
    const T& Get(int a, int b, int c, int d) const {
        static const T empty{};
        const Index index = Locate(a, b, c, d);
        if (index.bucket >= heads_.size()) {
            return empty;
        }
        for (uint32_t e = heads_[index.bucket]; e != None;) {
            const Entry& entry = At(e);
            if (entry.inner >= index.inner) {
                return entry.inner == index.inner ? entry.value : empty;
            }
            e = entry.next;
        }
        return empty;
    }
    void Set(int a, int b, int c, int d, T value) {
        const Index index = Locate(a, b, c, d);
        if (index.bucket >= heads_.size()) {
            heads_.resize(index.bucket + 1, None);
        }
        // The element goes after `previous`, the last of its bucket with a lower key (None: first).
        uint32_t previous = None;
        for (uint32_t e = heads_[index.bucket]; e != None;) {
            Entry& entry = At(e);
            if (entry.inner == index.inner) {
                entry.value = std::move(value);
                return;
            }
            if (entry.inner > index.inner) {
                break;
            }
            previous = e;
            e = entry.next;
        }
        if (stored_ >= None) {
            platform::Raise(platform::ErrorNumber::Overflow);
        }
        if (blocks_.empty() || blocks_.back().size() == BlockSize) {
            // Listed only once it has its room: a block that could not get it would grow by reallocating,
            // and move the element `link` below refers to.
            std::vector<Entry> block;
            block.reserve(BlockSize);
            blocks_.push_back(std::move(block));
        }
        uint32_t& link = previous == None ? heads_[index.bucket] : At(previous).next;
        blocks_.back().push_back(Entry{index.inner, link, std::move(value)});
        link = static_cast<uint32_t>(stored_++);
    }
    // Room at once for the buckets up to that of (a, b), for a writer that knows how far it can write: the
    // table then grows without copying itself on the way. What it holds and reads stays as it was.
    void ReserveUpTo(int a, int b) {
        const Index index = Locate(a, b, 0, 0);
        heads_.reserve(index.bucket + 1);
    }
    size_t StoredCount() const { return stored_; }

    // visit(a, b, c, d, value) for every stored element, bucket after bucket and within one in ascending
    // (c, d), or (b, c, d) when the first index alone makes the bucket: a table bucketed by its first index
    // is walked in ascending (a, b, c, d), as nested loops over the four indices would read it.
    template <class Visit>
    void ForEachStored(Visit&& visit) const {
        const uint32_t fourths = static_cast<uint32_t>(upper_[3]) + 1;
        const uint32_t thirds = static_cast<uint32_t>(upper_[2]) + 1;
        const size_t firsts = static_cast<size_t>(upper_[0]) + 1;
        for (size_t bucket = 0; bucket < heads_.size(); ++bucket) {
            for (uint32_t e = heads_[bucket]; e != None;) {
                const Entry& entry = At(e);
                const auto d = static_cast<int>(entry.inner % fourths);
                if constexpr (Buckets == SparseBuckets::First) {
                    const uint32_t rest = entry.inner / fourths;
                    visit(static_cast<int>(bucket), static_cast<int>(rest / thirds),
                          static_cast<int>(rest % thirds), d, entry.value);
                } else {
                    visit(static_cast<int>(bucket % firsts), static_cast<int>(bucket / firsts),
                          static_cast<int>(entry.inner / fourths), d, entry.value);
                }
                e = entry.next;
            }
        }
    }

    // Same bounds and the same value at every index, however the elements were written.
    bool operator==(const SparseTable4& other) const {
        if (allocated_ != other.allocated_ || upper_ != other.upper_) {
            return false;
        }
        return Covers(other) && other.Covers(*this);
    }

  private:
    // The indices from this one on make the key within a bucket.
    static constexpr size_t FirstInner = Buckets == SparseBuckets::First ? 1 : 2;
    static constexpr uint32_t None = UINT32_MAX;
    static constexpr size_t BlockShift = 12;
    static constexpr size_t BlockSize = size_t(1) << BlockShift;
    struct Index {
        size_t bucket;
        uint32_t inner;
    };
    struct Entry {
        uint32_t inner;  // the indices after the bucket's
        uint32_t next;   // the next element of the same bucket (a higher key), None at the end
        T value;
    };

    Entry& At(uint32_t e) { return blocks_[e >> BlockShift][e & (BlockSize - 1)]; }
    const Entry& At(uint32_t e) const { return blocks_[e >> BlockShift][e & (BlockSize - 1)]; }
    Index Locate(int a, int b, int c, int d) const {
        const std::array<int, 4> index{a, b, c, d};
        for (size_t n = 0; n < 4; ++n) {
            if (!allocated_ || index[n] < 0 || index[n] > upper_[n]) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
        }
        const auto fourths = static_cast<uint32_t>(upper_[3]) + 1;
        if constexpr (Buckets == SparseBuckets::First) {
            const auto thirds = static_cast<uint32_t>(upper_[2]) + 1;
            const uint32_t inner = (static_cast<uint32_t>(b) * thirds + static_cast<uint32_t>(c)) * fourths +
                                   static_cast<uint32_t>(d);
            return Index{static_cast<size_t>(a), inner};
        } else {
            const size_t bucket =
                static_cast<size_t>(b) * (static_cast<size_t>(upper_[0]) + 1) + static_cast<size_t>(a);
            return Index{bucket, static_cast<uint32_t>(c) * fourths + static_cast<uint32_t>(d)};
        }
    }
    // Every element stored here reads the same in `other`.
    bool Covers(const SparseTable4& other) const {
        bool same = true;
        ForEachStored([&](int a, int b, int c, int d, const T& value) {
            same = same && other.Get(a, b, c, d) == value;
        });
        return same;
    }

    std::array<int, 4> upper_{-1, -1, -1, -1};
    bool allocated_ = false;
    std::vector<uint32_t> heads_;  // the first (lowest key) element of each bucket, None when it has none
    // The pool grows by blocks of BlockSize elements, so it is never copied whole as it grows.
    std::vector<std::vector<Entry>> blocks_;
    size_t stored_ = 0;
};

// The contour segments of a dataset, (triangle, level, side, channel): chained per triangle, so the table
// costs one head a triangle however many levels are drawn, and is walked triangle by triangle.
using SegmentTable = SparseTable4<IsoSegment, SparseBuckets::First>;

// The triangulation of a dataset.
struct MapInfo {
    Table2<double> Triangles;  // (0 To NumTriangles, 0 To 3): point numbers of vertices 1..3
    Table2<EdgeLink>
        EdgeLinks;         // (0 To NumTriangles, 0 To 3): side 1 joins vertices 1-2, 2 joins 2-3, 3 joins 3-1
    Table<MapEdge> Edges;  // (1 To 3 x NumTriangles), in the order first met
    Table<MapPoint> Points;  // (0 To NumPoints)
    int32_t NumTriangles = 0;
    int32_t NumPoints = 0;
    SparseTable4<Variant> PerimeterValues;  // (channel, perimeter position, level, 1 = FRH / 2 = RRH)
    Table<int32_t> PerimeterOrder;          // from 1: edge numbers of the perimeter edges; 0 = empty position
    SparseTable4<Variant> OldPerimeterValues;
};

struct ContourInfo {
    SegmentTable Isolines;                                   // (triangle, level, side, channel)
    std::array<ChannelInfo, NumChannels + 1> ContourValues;  // 1 To 7 used; Min, Max, Step
    SegmentTable OldIsolines;

    ChannelInfo& ContourValue(int channel) { return ContourValues.at(CheckedChannel(channel)); }
    const ChannelInfo& ContourValue(int channel) const { return ContourValues.at(CheckedChannel(channel)); }

  private:
    static size_t CheckedChannel(int channel) {
        if (channel < 1 || channel > NumChannels) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<size_t>(channel);
    }
};

// One dataset slot.
struct DataSet {
    std::string Title;
    std::string FilePath;
    bool Modified = false;
    bool Extended = false;
    bool Loaded = false;
    SourceDataInfo Source;
    Table2<float> Values;  // (0 To 9, 0 To points): channels 1..7, rows 8 and 9 FRH and RRH in mm
    MapInfo Map;
    ContourInfo Contours;
    Table2<float> ExtValues;     // (0 To 7, 0 To nodes + 1)
    Table2<float> ExtTriangles;  // (0 To triangles, 0 To 3)
    Table<MapPoint> ExtNodes;    // (0 To nodes)
};

struct AtmosphereInfo {
    float Temperature = 0;  // C
    float Elevation = 0;    // m
    float Pressure = 0;     // mbar
    float AirDensity = 0;   // kg/m3, computed, not persisted
};

struct ExtensionInfo {
    float ExtendToFRH = 0;  // mm
    float ExtendToRRH = 0;
    float ExtensionStep = 0;
};

struct PlotSettingsInfo {
    bool AutoCopy = false;
    bool AutoScale = false;
    int32_t ContourValueFontSize = 0;
    bool MapStatus = false;
    bool NodeStatus = false;
    bool GridStatus = false;
    bool NodeValueStatus = false;
    bool ContourValueStatus = false;
    bool ThickLines = false;
    bool Slice = false;
    int32_t PlotBackColour = 0;
    int32_t PlotForeColour = 0;
    int32_t CurrentPlotType = 0;  // 1..7 channel plots, 9 map, 10 slice, 11 and 12 multi plots
    int32_t ViewType = 0;         // 0 one dataset, 1 both; not persisted
};

struct PathInfo {
    std::string SliceFile;  // not persisted
    std::string DataPath;   // start folder of the file dialogs
};

struct NormalisationInfo {
    float Vnorm = 0;    // m/s
    float RefArea = 0;  // m^2
};

struct GlobalSettings {
    std::string VersionText;
    float DefaultTriangulationFactor = 0;
    AtmosphereInfo Atmosphere;
    ExtensionInfo Extension;
    PlotSettingsInfo PlotSettings;
    PathInfo Paths;
    NormalisationInfo Normalisation;
    std::string SettingsFolder;
    std::string DiagnosticsFolder;
};

constexpr int NumDataSetSlots = 3;
constexpr int DifferenceSlot = 3;

// The three dataset slots, numbered 1 To 3; any other number raises 9 "Subscript out of range".
class DataSetSlots {
  public:
    DataSet& operator()(int slot) { return slots_.at(Checked(slot)); }
    const DataSet& operator()(int slot) const { return slots_.at(Checked(slot)); }

  private:
    static size_t Checked(int slot) {
        if (slot < 1 || slot > NumDataSetSlots) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<size_t>(slot - 1);
    }
    std::array<DataSet, NumDataSetSlots> slots_;
};

extern GlobalSettings Settings;
extern Table<ChannelInfo> Channels;  // (0 To 7), entries 1 to 7 used
extern ChannelInfo DispUnit;
extern ChannelInfo ForceUnit;
extern ChannelInfo SpeedUnit;
extern ChannelInfo TemperatureUnit;
extern int32_t MaxAutoLines;
extern int32_t NumAutoLines;
extern float FRHMin, FRHMax;  // display units
extern float RRHMin, RRHMax;
extern float TickSpacing;
extern DataSetSlots DataSets;
extern int32_t CurrentDataset;  // 1, 2 or 3
extern int32_t OtherDataset;

// Puts every shared variable back to its state at program start: empty slots, the limits of start-up
// (MaxAutoLines 20, NumAutoLines 10), slot 1 current and 2 other, the channel table allocated 0 To 7.
void ResetGlobals();
