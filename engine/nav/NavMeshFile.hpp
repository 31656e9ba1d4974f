#pragma once
// Navigation meshes baked ahead of time (tools/navbake) into content/nav/<scene>.navmesh, so a
// scene loads its mesh in milliseconds instead of voxelising its ground at load. A file holds
// the fingerprint of the geometry and settings it was built from; a scene whose ground has
// changed since no longer matches, and its mesh is built at load as before.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/NavMeshData.hpp"
#include "engine/nav/NavMeshSettings.hpp"

namespace engine {

struct NavGeometry;

// Identifies the input of a build: the triangles and every setting that shapes the mesh.
std::uint64_t NavFingerprint(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

// Writes the mesh's tiles; false (with the reason) when the file cannot be written.
bool SaveNavMesh(const NavMeshData& mesh, std::uint64_t fingerprint,
                 const std::filesystem::path& file, std::string* error = nullptr);

// The baked mesh when the file exists, is whole and was built from `fingerprint`; otherwise
// null with the reason (a missing file says so too).
std::unique_ptr<NavMeshData> LoadNavMesh(const std::filesystem::path& file,
                                         std::uint64_t fingerprint,
                                         const NavMeshBuildSettings& settings,
                                         std::string* why = nullptr);

}  // namespace engine
