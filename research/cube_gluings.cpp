// Cube face-gluing analysis.
//
// Gluing the twelve faces of two cubes in six pairs gives a cell complex
// whose edges and corners fall into classes: an edge class is a set of cube
// edges that the gluings identify, each with the direction in which it runs
// in its class, and a corner class likewise. The classes are found by
// labelling: every identification of two sides (or corners) gives both a new
// label, and every edge (corner) that carried either old label takes the new
// one, a side running against its old class taking the negative label. The
// complexes of interest have four edge classes and four corner classes, and
// a face of them folds onto the cubulation when two opposite corners fall in
// one class and the two sides at each of those corners lie in one edge class
// with the same direction while the other two corners' sides differ.
//
// Cost: each of the 24 (12) identifications relabels the whole matrix of
// 19 x 19 (9 x 9) entries; the report grows as needed (the old fixed report
// buffer of 512 bytes could not hold a full report of two cubes).
#include "research/cube_gluings.h"

#include <atomic>
#include <cstdint>

#include <cstdlib>

#include "foundation/text_lines.h"
#include "research/experiment.h"
#include "research/experiment_support.h"

namespace {

constexpr int kLabels[16][2] = {{107, 1},  {108, 2},  {109, 3},  {110, 4},  {111, 7},  {112, 8},
                                {113, 5},  {114, 6},  {207, 11}, {208, 12}, {209, 13}, {210, 14},
                                {211, 17}, {212, 18}, {213, 15}, {214, 16}};

constexpr int kTwoCubeCorners = 19;  // corners 0..18
constexpr int kOneCubeCorners = 9;   // corners 0..8

int ClassesOfEdges(std::string& output, std::vector<std::vector<int>>& matrix,
                   const std::vector<TCubeFace>& images, const std::vector<TCubeFace>& sources,
                   const char* heading) {
  const int size = static_cast<int>(matrix.size());
  for (auto& row : matrix) std::fill(row.begin(), row.end(), 0);
  auto at = [&matrix](int u, int v) -> int& {
    return matrix[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)];
  };
  int label = 1;
  for (std::size_t g = 0; g < sources.size() && g < images.size(); ++g) {
    for (int k = 0; k < 4; ++k) {
      const int a = sources[g][static_cast<std::size_t>(k)];
      const int b = sources[g][static_cast<std::size_t>((k + 1) % 4)];
      const int x = images[g][static_cast<std::size_t>(k)];
      const int y = images[g][static_cast<std::size_t>((k + 1) % 4)];
      const int oldA = at(a, b);
      const int oldX = at(x, y);
      at(a, b) = label;
      at(x, y) = label;
      at(b, a) = -label;
      at(y, x) = -label;
      // The whole old class joins the new one, keeping its relative direction.
      for (const int old : {oldA, oldX}) {
        if (old == 0) continue;
        for (int u = 1; u < size; ++u) {
          for (int v = 1; v < size; ++v) {
            if (std::abs(at(u, v)) == std::abs(old)) at(u, v) = at(u, v) == old ? label : -label;
          }
        }
      }
      ++label;
    }
  }
  int classes = 0;
  for (int j = 1; j <= label; ++j) {
    bool first = true;
    for (int u = 1; u < size; ++u) {
      for (int v = u + 1; v < size; ++v) {
        if (std::abs(at(u, v)) != j) continue;
        if (first) {
          ++classes;
          output += heading + std::to_string(classes);
          first = false;
        }
        output += at(u, v) > 0 ? "=[" + std::to_string(u) + "," + std::to_string(v) + "]"
                               : "=[" + std::to_string(v) + "," + std::to_string(u) + "]";
      }
    }
  }
  return classes;
}

// A corner given in a face, taken as 0 when it is outside the table.
std::vector<TCubeFace> Clamped(const std::vector<TCubeFace>& faces, int size) {
  std::vector<TCubeFace> result = faces;
  for (TCubeFace& face : result) {
    for (int& corner : face) {
      if (corner < 0 || corner >= size) corner = 0;
    }
  }
  return result;
}

// Reads "(n,label)" from the position on: the next "(", a whole number, one
// character, and the label. False when the line holds no more of them.
bool ReadCorner(std::string_view line, std::size_t& position, int& corner, std::string* found) {
  const std::size_t open = line.find('(', position);
  if (open == std::string_view::npos) {
    *found = "the line ends";
    return false;
  }
  auto readNumber = [&line](std::size_t& at, int& value) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t begin = at;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) ++at;
    const std::size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    // No digits, or more than an int holds: not a corner.
    if (at == digits || at - digits > 9) return false;
    value = std::atoi(std::string(line.substr(begin, at - begin)).c_str());
    return true;
  };
  std::size_t at = open + 1;
  int number = 0;
  int label = 0;
  bool ok = readNumber(at, number);
  if (ok) {
    ++at;  // the separator
    ok = at <= line.size() && readNumber(at, label);
  }
  if (!ok) {
    const std::size_t end = line.find_first_of(" \t", open);
    *found = "'" + std::string(line.substr(open, end == std::string_view::npos ? 12 : end - open)) + "'";
    return false;
  }
  corner = CubeCornerOfLabel(label);
  position = at;
  return true;
}

}  // namespace

int CubeCornerOfLabel(int label) {
  for (const auto& entry : kLabels) {
    if (entry[0] == label) return entry[1];
  }
  return 0;
}

int PrintEdgeClasses(std::string& output, std::vector<std::vector<int>>& matrix,
                     const std::vector<TCubeFace>& images, const std::vector<TCubeFace>& sources) {
  const int size = static_cast<int>(matrix.size());
  return ClassesOfEdges(output, matrix, Clamped(images, size), Clamped(sources, size), "\r\nEdge");
}

int PrintVertexClasses(std::string& output, std::vector<int>& classes,
                       const std::vector<TCubeFace>& images, const std::vector<TCubeFace>& sources) {
  const int size = static_cast<int>(classes.size());
  const std::vector<TCubeFace> image = Clamped(images, size);
  const std::vector<TCubeFace> source = Clamped(sources, size);
  std::fill(classes.begin(), classes.end(), 0);
  auto at = [&classes](int u) -> int& { return classes[static_cast<std::size_t>(u)]; };
  int label = 1;
  for (std::size_t g = 0; g < source.size() && g < image.size(); ++g) {
    for (int k = 0; k < 4; ++k) {
      const int s = source[g][static_cast<std::size_t>(k)];
      const int t = image[g][static_cast<std::size_t>(k)];
      const int oldS = at(s);
      const int oldT = at(t);
      at(s) = label;
      at(t) = label;
      for (int u = 1; u < size; ++u) {
        if ((oldS != 0 && at(u) == oldS) || (oldT != 0 && at(u) == oldT)) at(u) = label;
      }
      ++label;
    }
  }
  // Classes are renumbered 1, 2, ... in the order they are printed.
  int count = 0;
  for (int j = 1; j <= label; ++j) {
    bool first = true;
    for (int u = 1; u < size; ++u) {
      if (at(u) != j) continue;
      if (first) {
        ++count;
        output += "\r\nVertex" + std::to_string(count);
        first = false;
      }
      output += "=" + std::to_string(u);
      at(u) = count;
    }
  }
  return count;
}

bool PrintCubulationFaces(std::string& output, const std::vector<std::vector<int>>& matrix,
                          const std::vector<int>& classes, const std::vector<TCubeFace>& sources) {
  const int size = static_cast<int>(classes.size());
  auto m = [&matrix](int u, int v) {
    return matrix[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)];
  };
  bool written = false;
  for (const TCubeFace& face : Clamped(sources, size)) {
    const int a = face[0], b = face[1], c = face[2], d = face[3];
    const int e = classes[static_cast<std::size_t>(a)], f = classes[static_cast<std::size_t>(b)];
    const int g = classes[static_cast<std::size_t>(c)], h = classes[static_cast<std::size_t>(d)];
    const std::string line = "\r\nFace[" + std::to_string(a) + " " + std::to_string(b) + " " +
                             std::to_string(c) + " " + std::to_string(d) + "] Cubulation vertices [" +
                             std::to_string(e) + " " + std::to_string(f) + " " + std::to_string(g) +
                             " " + std::to_string(h) + "]";
    if (e == g && e != f && e != h && m(b, a) == m(b, c) && m(d, a) == m(d, c) &&
        std::abs(m(a, b)) != std::abs(m(a, d))) {
      output += line;
      if (f == h) output += " twice cubulation vertex " + std::to_string(f);
      written = true;
    } else if (f == h && f != e && f != g && m(a, b) == m(a, d) && m(c, b) == m(c, d) &&
               std::abs(m(b, a)) != std::abs(m(b, c))) {
      output += line;
      if (e == g) output += " twice cubulation vertex " + std::to_string(e);
      written = true;
    }
  }
  return written;
}

void PrintCubeEdgeClasses(std::string& output, const std::vector<TCubeFace>& sources,
                          const std::vector<TCubeFace>& images) {
  std::vector<std::vector<int>> matrix(kOneCubeCorners, std::vector<int>(kOneCubeCorners, 0));
  ClassesOfEdges(output, matrix, Clamped(images, kOneCubeCorners), Clamped(sources, kOneCubeCorners),
                 " Edge");
}

std::optional<int> ReadCubeGluings(std::string& output, std::string_view text, std::string* error) {
  const std::vector<std::string_view> lines = SplitTextLines(text);
  std::size_t index = 0;
  while (index < lines.size() && lines[index].find("Triangulation") == std::string_view::npos) ++index;
  if (index == lines.size()) {
    if (error) *error = "no line holds \"Triangulation\"";
    return std::nullopt;
  }
  while (index < lines.size() && (lines[index].empty() || lines[index].front() != '(')) ++index;
  std::vector<TCubeFace> sources(6), images(6);
  std::string report;
  for (int g = 0; g < 6; ++g, ++index) {
    if (index >= lines.size()) {
      if (error) *error = "the text ends after " + std::to_string(g) + " of the six gluing lines";
      return std::nullopt;
    }
    std::size_t position = 0;
    for (int corner = 0; corner < 4; ++corner) {
      std::string found;
      if (!ReadCorner(lines[index], position, sources[static_cast<std::size_t>(g)][static_cast<std::size_t>(corner)], &found) ||
          !ReadCorner(lines[index], position, images[static_cast<std::size_t>(g)][static_cast<std::size_t>(corner)], &found)) {
        if (error) {
          *error = "line " + std::to_string(index + 1) + ": gluing " + std::to_string(g + 1) +
                   " needs eight corners \"(n,label)\", found " + found;
        }
        return std::nullopt;
      }
    }
    const TCubeFace& s = sources[static_cast<std::size_t>(g)];
    const TCubeFace& t = images[static_cast<std::size_t>(g)];
    report += "\r\n[" + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) +
              " " + std::to_string(s[3]) + "] -> [" + std::to_string(t[0]) + " " +
              std::to_string(t[1]) + " " + std::to_string(t[2]) + " " + std::to_string(t[3]) + "]";
  }
  std::vector<std::vector<int>> matrix(kTwoCubeCorners, std::vector<int>(kTwoCubeCorners, 0));
  std::vector<int> classes(kTwoCubeCorners, 0);
  const int edges = PrintEdgeClasses(report, matrix, images, sources);
  const int vertices = PrintVertexClasses(report, classes, images, sources);
  if (edges == 4 && vertices > 1) PrintCubulationFaces(report, matrix, classes, sources);
  output += report;
  return edges == 4 && vertices == 4 ? 1 : 0;
}

namespace {

TExperimentResult RunCubeGluings(TExperimentRun& run) {
  if (!run.Arguments().empty()) {
    return ExperimentUsageError("cube-gluings takes no arguments (the gluings come on standard input)");
  }
  std::string report;
  std::string error;
  const std::optional<int> result = ReadCubeGluings(report, run.Input(), &error);
  if (!result) return ExperimentRefused(error);
  report += *result == 1 ? "\r\nFour edge classes and four vertex classes\r\n"
                         : "\r\nNot four edge classes and four vertex classes\r\n";
  // Every gluing line, the first too, is printed after a line break of its
  // own: the report begins with an empty line.
  run.Report(WithLineFeeds(report));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver CubeGluingsExperiment() {
  return {"cube-gluings", "",
          "edge and vertex classes of two cubes glued by the six face gluings on standard input",
          true, RunCubeGluings};
}

namespace {

std::atomic<std::uint64_t> driverCalls{0};

}  // namespace

int CountDriverCall(std::string& text) {
  ++driverCalls;
  std::string().swap(text);
  return 0;
}

std::uint64_t CountDriverCalls() { return driverCalls.load(); }
