#pragma once
// Procedural meshes, each with normals and texture coordinates, centred on the
// origin, front faces clockwise seen from outside (the engine's winding).
// Sizes default to one unit across, like the authoring tools' primitives.
//
// Lathe revolves a profile (x = radius, y = height, listed bottom to top)
// about the y axis; Extrusion pushes a closed outline in the xy plane along z
// and closes both ends. Bad arguments (too few points, non-positive sizes) give
// an empty mesh and one error line.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
 public:
  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 32);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 32);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 32,
                                       int rings = 8);
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.2f,
                                     int segments = 32, int sides = 16);
  static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 32);
  static std::shared_ptr<Mesh> Extrusion(const std::vector<Vector2>& outline, float depth = 1.0f);
  /// A quad in the xy plane facing -z (towards a default camera), uv 0..1.
  static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2(1));
  /// A flat grid in the xz plane facing +y.
  static std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10), int subdivisions = 10);
  /// Builds a mesh by name: "Box"/"Cube", "Sphere", "Cylinder", "Cone",
  /// "Capsule", "Torus", "Quad", "Plane" with default sizes; null when unknown.
  static std::shared_ptr<Mesh> ByName(const std::string& name);
};

}  // namespace engine
