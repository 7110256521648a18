// Printers of objects: the text forms of homology groups, cells, cell lists,
// surface names, the thickening's cells and edges, link records, boundary
// graphs, tetrahedra, Heegaard diagrams and stored presentations that reports
// are made of.
//
// Each printer appends to an output buffer and writes no line end of its own
// unless said. A null object prints "EmptyObject".
#pragma once

#include "foundation/output.h"
#include "model/object_header.h"
#include "model/surface_name.h"  // PrintSurfaceName, with the printers here

class TBoundaryGraph;
class TComplex;
class TCrossing;
class THeegaardDiagram;
class THomologyList;
class TRenumberedNames;
class TSpine;
class TTriangulationDescription;

// "H_1=" and the summands joined by "+": "0" for an entry 1 (the trivial
// group), "Z" for 0, "Z_n" for n. A list without entries (or null) prints
// "Error : Homology group is not initialized". Returns the number of summands.
// With latex the "H_1=" is left out, Z is written "\mathbb{Z}", orders "_{n}"
// and summands are joined by " \oplus ".
int PrintHomologyGroup(TOutput& output, const THomologyList* list, bool latex = false);

// An edge: its name, " [ ", its ends ("None" for a missing one) separated by
// " , ", " ]", " Loop" for a loop, and when it carries curve labels
// "Coordinates : " with the four labels, each followed by a blank.
void PrintEdge(TOutput& output, const TObjectHeader* edge);

// The display name of an object ("EmptyObject" for none).
void PrintObjectName(TOutput& output, const TObjectHeader* object);

// A 2-cell: full, "name = {" then " -edge," per passage and " }"; compact,
// only " -edge" per passage. A cell attached at a vertex ends with
// ": Vertex " and the vertex's name.
void PrintCell(TOutput& output, const TObjectHeader* cell, int compact);

// The cells of a spine in the manager's order. Style 0 first writes the
// spine's name, " : ", its Euler characteristic " = " cells " -" edges " +"
// vertices (and a line end when there are cells); styles 0 and 1 write full
// cells, 2 "n:" and a compact cell, 3 a compact cell, 4 "{" compact cell "}".
// Every style but 4 ends each cell with a line end.
// With names (made from the spine's manager), the cells, edges and vertices
// are named as in a renumbered copy of the spine, which need not be made;
// the heading of style 0 still names the spine itself.
void PrintCellList(TOutput& output, const TSpine* spine, int style, const TRenumberedNames* names = nullptr);


// A thick cell: its three parts (the cell, its "+" copy and its "-" copy) by
// PrintCell in full, each followed by a line end, then "ThickEdges:" and, per
// passage of the cell, a line end, the number of the thick edge there, a
// blank and PrintThickEdge. A null or other object prints "EmptyObject".
void PrintThickCell(TOutput& output, const TObjectHeader* thickCell);

// A thick edge: its edge and its three sides by PrintEdge, separated by
// blanks (a missing side prints "EmptyObject"). A null or other object prints
// "EmptyObject".
void PrintThickEdge(TOutput& output, const TObjectHeader* thickEdge);

// A record of a link diagram: "Corner " and the corner number for a corner of
// the square, the side letter and the point number for a point of a side
// ("t2"), the crossing number for a crossing; then ": Bottom(", the
// neighbour's number, "," and the arc's number, ") Top(", ") Left(" and
// ") Right(" likewise, and ")". A missing neighbour or arc is -1.
void PrintCorner(TOutput& output, const TCrossing& record);

// The details of the graph's description (PrintAllDetails), then inside a
// comment block ("%%" ... "%%"): "\r\n\tBoundary graph:\r\n" and one
// "n:[u, v]\n" per graph edge, numbered from 1, with the vertices (free
// faces) it joins numbered from 1; "\r\n\tBoundary graph is empty\r\n" for a
// graph without edges; "BoundaryGraph is not initialized!" for a null graph
// or one not built.
void PrintBoundaryGraph(TOutput& output, const TBoundaryGraph* graph);

// The gluings of every tetrahedron of a triangulation, each tetrahedron after
// a line end, one line per face (PrintTetrahedronLines: "name(x,y,z) -
// other( u, v, w )", a gluing met a second time commented out), without the
// keywords of the triangulation text. A null triangulation prints
// "EmptyObject".
void PrintTetrahedronGluings(TOutput& output, const TTriangulationDescription* triangulation);

// "Heegaard " and the diagram's parameters (PrintHeegaardParameters): the
// name the Heegaard series gives a diagram, which the document reads back as
// the diagram.
void PrintHeegaardName(TOutput& output, const THeegaardDiagram& diagram);

// A stored presentation, given by its text and its spine: the text when it
// is not empty; otherwise the spine written by the cell presentation writer
// (one "name = { a, -b }" line per cell) and cut to 1024 characters;
// "Empty object" when there is neither (a null or empty spine).
void PrintPresentationText(TOutput& output, const char* text, const TComplex* spine);
