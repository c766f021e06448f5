#pragma once
// Tells when a vehicle lies on its roof: its body turned beyond 120 degrees from upright
// has touched the ground and has not come back for 3 s. The count starts at the first
// touch while upturned and goes on while the body stays upturned (also when it rocks off
// the ground for a moment); coming back within 120 degrees starts it afresh.
#include <cmath>

namespace tarvik {

class RoofWatch {
public:
    static constexpr double kAngle = 120;   ///< degrees from upright
    static constexpr int kFrames = 3 * 60;  ///< 3 s of running frames

    /// One running frame: the body's angle in degrees (any turn) and whether it touches
    /// the ground. True once it has lain on its roof for 3 s.
    bool update(double angleDegrees, bool touchingGround) {
        if (std::abs(upright(angleDegrees)) <= kAngle) {
            frames_ = 0;
            return false;
        }
        if (frames_ > 0 || touchingGround) ++frames_;
        return frames_ >= kFrames;
    }
    double seconds() const { return frames_ / 60.0; }

    /// The angle folded into -180..180.
    static double upright(double degrees) {
        double a = std::fmod(degrees, 360.0);
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        return a;
    }

private:
    int frames_ = 0;
};

} // namespace tarvik
