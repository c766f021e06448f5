/*
 * Holds the size and colours of rectangles and circles, with the fill and stroke kept in a shared
 * base. The sizes they report are what the display object base uses to apply the anchor and work
 * out bounds.
 */
#pragma once
// Filled rectangles and circles (optionally stroked), e.g. fades, touch areas, markers.
#include "engine/display/display_object.h"

namespace engine {

class Shape : public DisplayObject {
public:
    // Alpha 0 here skips the fill but not the stroke; the object's own alpha fades both.
    Color fill{1, 1, 1, 1};
    Color strokeColor{0, 0, 0, 1};
    // At 0 no outline is drawn.
    double strokeWidth = 0;
    void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
};

class Rect : public Shape {
public:
    Rect(double w, double h) : w_(w), h_(h) {}
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setSize(double w, double h) {
        w_ = w;
        h_ = h;
    }
    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

private:
    double w_, h_;
};

class Circle : public Shape {
public:
    explicit Circle(double radius) : radius_(radius) {}
    double radius() const { return radius_; }
    // The diameter, so the anchor works on the square around the circle.
    double width() const override { return 2 * radius_; }
    double height() const override { return 2 * radius_; }
    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

private:
    double radius_;
};

using RectPtr = std::shared_ptr<Rect>;
using CirclePtr = std::shared_ptr<Circle>;

} // namespace engine
