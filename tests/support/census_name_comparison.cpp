/*
 * Compares the manifold name the recognition prints with a closed census entry's name. Each census
 * name is first sorted into a family. The homology must always match. Lens spaces, Seifert
 * manifolds over S^2 or RP^2, and hyperbolic manifolds are then checked further, while the other
 * families pass on homology alone. PrintedManifoldKey turns a printed name into a manifold key.
 */
#include "support/census_name_comparison.h"

#include <cmath>
#include <optional>
#include <regex>

#include "recognition/manifold_key.h"
#include "support/seifert_invariants.h"

namespace {

std::optional<TCensusLens> CensusLens(const std::string& name) {
  std::smatch m;
  // S3 is recorded as L(1,0), RP3 as L(2,1), and S2 x S1 as L(0,1), so that all of them compare as
  // lens spaces.
  if (std::regex_match(name, m, std::regex(R"(L\((\d+),(\d+)\))"))) return TCensusLens{std::stoll(m[1]), std::stoll(m[2])};
  if (name == "S3") return TCensusLens{1, 0};
  if (name == "RP3") return TCensusLens{2, 1};
  if (name == "S2 x S1") return TCensusLens{0, 1};
  return std::nullopt;
}

std::optional<TCensusLens> PrintedLens(const std::string& line) {
  std::smatch m;
  // Unlike the census name, the printed line only has to start with the lens name, since more
  // fields follow it.
  if (std::regex_search(line, m, std::regex(R"(^L\((\d+),(\d+)\))"))) return TCensusLens{std::stoll(m[1]), std::stoll(m[2])};
  if (line.rfind("S^3", 0) == 0) return TCensusLens{1, 0};
  if (line.rfind("RP^3", 0) == 0) return TCensusLens{2, 1};
  if (line.rfind("S^2xS^1", 0) == 0) return TCensusLens{0, 1};
  return std::nullopt;
}

// The base the printed name of a Seifert manifold has, "" for other names.
std::string PrintedSeifertBase(const std::string& line) {
  if (line.rfind("Seifert manifold (S^2,", 0) == 0) return "S2";
  if (line.rfind("Seifert manifold (RP^2,", 0) == 0) return "RP2";
  return "";
}

}  // namespace

std::string CensusFamily(const std::string& name) {
  if (name.rfind("L(", 0) == 0 || name == "S3" || name == "RP3" || name == "S2 x S1") return "lens";
  if (name.rfind("SFS [S2:", 0) == 0) return "sfs-S2";
  if (name.rfind("SFS [RP2", 0) == 0) return "sfs-RP2";
  if (name.rfind("SFS [T:", 0) == 0) return "sfs-T2";
  if (name.rfind("SFS [D", 0) == 0 || name.find(" U/m ") != std::string::npos) return "graph";
  if (name.find("/ [") != std::string::npos) return "bundle";
  if (name.rfind("Hyp", 0) == 0) return "hyperbolic";
  return "other";
}

// L(p,q) and L(p,q') are one manifold up to orientation exactly when
// q' = +-q or q q' = +-1 modulo p.
bool SameCensusLens(const TCensusLens& a, const TCensusLens& b) {
  if (a.p != b.p) return false;
  const long long p = a.p;
  // The early return covers p = 0, 1 and 2, which have a single lens each, and keeps the modulo
  // below from dividing by zero.
  if (p <= 2) return true;
  const long long qa = ((a.q % p) + p) % p;
  const long long qb = ((b.q % p) + p) % p;
  // After reducing q into 0..p-1: L(5,2) and L(5,3) match because 3 = 5 - 2, and L(7,2) and L(7,4)
  // match because 2 * 4 = 8 = 1 mod 7.
  return qb == qa || qb == p - qa || (qa * qb) % p == 1 || (qa * qb) % p == p - 1;
}

std::string CensusNameMismatch(const std::string& line, const TClosedCensusEntry& entry) {
  const std::size_t h = line.find("H_1=");
  if (h == std::string::npos) return "no homology";
  // "H_1=Z_5+Z_5" may be followed by more fields ("\tVolume=0.94...").
  const std::string homology = line.substr(h, line.find('\t', h) - h);
  if (HomologySummands(homology) != HomologySummands(entry.homology)) return "wrong homology";
  const std::string family = CensusFamily(entry.name);
  bool same = true;
  if (family == "lens") {
    const std::optional<TCensusLens> printed = PrintedLens(line);
    same = printed && SameCensusLens(*printed, *CensusLens(entry.name));
  } else if (family == "sfs-S2" || family == "sfs-RP2") {
    // substr(4) turns "sfs-S2" into "S2" and "sfs-RP2" into "RP2". The fibres compare through keys
    // that ignore orientation, and the printed fibres are read only from the text before "H_1=".
    same = PrintedSeifertBase(line) == family.substr(4) &&
           SeifertKeyUpToOrientation(FibrePairs(line.substr(0, h))) ==
               SeifertKeyUpToOrientation(FibrePairs(entry.name));
  } else if (family == "hyperbolic") {
    // The census name carries the volume to 8 decimals: "Hyp_0.94270736".
    const std::size_t v = line.find("Volume=");
    // substr(4) skips "Hyp_", and the two volumes must agree to within 1e-7.
    same = v != std::string::npos && std::fabs(std::stod(line.substr(v + 7)) - std::stod(entry.name.substr(4))) < 1e-7;
  }
  return same ? "" : "another manifold";
}

std::string PrintedManifoldKey(const std::string& name) {
  std::smatch m;
  if (std::regex_search(name, m, std::regex(R"(^L\((\d+),(\d+)\))"))) return LensKey(std::stoll(m[1]), std::stoll(m[2]));
  if (name.rfind("RP^3", 0) == 0) return LensKey(2, 1);
  std::vector<TSeifertFibre> fibres;
  // The fibre pairs come from the text before " )". When that is absent, find returns npos and the
  // whole name is read.
  for (const auto& [a, b] : FibrePairs(name.substr(0, name.find(" )")))) fibres.push_back({a, b});
  if (name.rfind("Seifert manifold (S^2", 0) == 0)
    return SeifertOverSphereKey(fibres.data(), static_cast<int>(fibres.size()));
  if (name.rfind("Seifert manifold (RP^2", 0) == 0)
    return SeifertOverProjectivePlaneKey(fibres.data(), static_cast<int>(fibres.size()));
  // Names that are neither lens spaces nor Seifert manifolds over S^2 or RP^2 give an empty key.
  return "";
}
