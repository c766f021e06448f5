#pragma once
// Where the ten race markers stand on the map, per device, in content pixels. These
// positions are used as they are: unlike most of the layout they are not divided by the
// display profile. The map picture is drawn from the same table (tools/assetgen), so
// each place lies under its marker.
#include <array>
#include <string_view>

namespace tarvik {

struct MarkerSpot {
    double x, y;  ///< centre of the marker
};

using MarkerSpots = std::array<MarkerSpot, 10>;  ///< races 1 to 10 in order

struct DeviceMarkers {
    std::string_view device;  ///< a `settings.device` value
    MarkerSpots spots;
};

inline constexpr std::array<DeviceMarkers, 4> kMapMarkers{{
    {"Android", {{{341, 96}, {364, 151}, {417, 142}, {434, 81}, {526, 52}, {546, 149}, {584, 240}, {664, 277}, {591, 333}, {501, 393}}}},
    {"iPhone", {{{429, 183}, {456, 252}, {504, 233}, {524, 172}, {610, 143}, {634, 219}, {667, 322}, {745, 380}, {673, 425}, {587, 490}}}},
    {"iPad", {{{456, 218}, {488, 294}, {535, 278}, {559, 214}, {648, 172}, {674, 269}, {707, 391}, {802, 457}, {715, 514}, {639, 590}}}},
    {"iPhone5", {{{509, 177}, {533, 243}, {593, 232}, {617, 179}, {728, 145}, {747, 235}, {795, 341}, {886, 382}, {806, 423}, {714, 491}}}},
}};

/// The positions for `device`. An iPod has the iPhone's; any other name gets the
/// Android table, as the device classification treats every unknown system as Android.
constexpr const MarkerSpots& markerSpotsFor(std::string_view device) {
    if (device == "iPod") device = "iPhone";
    for (const auto& d : kMapMarkers)
        if (d.device == device) return d.spots;
    return kMapMarkers[0].spots;
}

} // namespace tarvik
