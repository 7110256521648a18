// Cube face-gluing analysis: the classes of edges and corners that a gluing
// of the faces of two cubes (or of one) identifies.
//
// Corners of the first cube are numbered 1..8, of the second 11..18; 0 names
// no corner (and takes part in no printed class). A gluing maps a source face
// (four corners in cyclic order) to an image face, corner i to corner i; side
// k of a face runs from corner k to corner k + 1 mod 4. Reports use CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TCubeFace = std::array<int, 4>;

// The corner of a label of the gluing text (107..114 the first cube,
// 207..214 the second); 0 for any other label.
int CubeCornerOfLabel(int label);

// Reads the six gluings that follow the first line holding "Triangulation"
// (from the first line after it that begins with "("), one per line, each as
// four pairs "(n,label)" for source and image alternately; appends each
// gluing as "[a b c d] -> [e f g h]", then the edge classes and the vertex
// classes, and, with 4 edge classes and more than one vertex class, the
// faces that fold onto the cubulation. Returns 1 when there are exactly 4
// edge classes and 4 vertex classes, else 0. When the text has no such block
// or a gluing line cannot be read, returns nullopt with *error naming the
// line and what was found, and appends nothing.
std::optional<int> ReadCubeGluings(std::string& output, std::string_view text, std::string* error);

// The classes of oriented edges that the gluings identify, over the corners
// 0..corners-1, in the matrix (corners x corners; +c at (u, v) and -c at
// (v, u) say that u -> v lies in class c in its own direction). Appends each
// class as "\r\nEdgeN=[u,v]=..." and returns the number of classes.
int PrintEdgeClasses(std::string& output, std::vector<std::vector<int>>& matrix,
                     const std::vector<TCubeFace>& images, const std::vector<TCubeFace>& sources);
// The classes of corners: "\r\nVertexN=u=..."; the array receives each
// corner's class (0 for a corner no face names). Returns the number of classes.
int PrintVertexClasses(std::string& output, std::vector<int>& classes,
                       const std::vector<TCubeFace>& images, const std::vector<TCubeFace>& sources);
// The source faces whose corners fold in pairs across a diagonal onto the
// cubulation: "\r\nFace[a b c d] Cubulation vertices [e f g h]" (and
// " twice cubulation vertex v"). True when some face was written.
bool PrintCubulationFaces(std::string& output, const std::vector<std::vector<int>>& matrix,
                          const std::vector<int>& classes, const std::vector<TCubeFace>& sources);
// The edge classes of three gluings of one cube (corners 1..8), each class
// as " EdgeN=[u,v]...". Corners outside 0..8 count as 0.
void PrintCubeEdgeClasses(std::string& output, const std::vector<TCubeFace>& sources,
                          const std::vector<TCubeFace>& images);

// Counts a call of a driver that wants nothing of its text (over the
// process), drops the text and returns 0; CountDriverCalls reads the count.
int CountDriverCall(std::string& text);
std::uint64_t CountDriverCalls();
