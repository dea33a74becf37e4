#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"
#include "points/point_store.h"
#include "support/scripted_platform.h"
#include "terrain/test_meshes.h"

namespace merilon {
namespace {

std::string document(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<LandXML "
         "xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">\n" +
         body + "</LandXML>\n";
}

// A point with everything the reader gives, for comparing two readings.
std::string described(const LandXmlPoint& p) {
  return p.name + "|" + p.code + "|" + std::to_string(p.east) + "|" + std::to_string(p.north) +
         "|" + std::to_string(p.height) + "|" + std::to_string(p.line);
}

std::vector<std::string> described(const std::vector<LandXmlPoint>& points) {
  std::vector<std::string> out;
  for (const LandXmlPoint& p : points) out.push_back(described(p));
  return out;
}

// A document read as the program reads it, with its lists of points and faces read straight
// from the text, and once more with every element left to the XML parser: both readings must
// give the same points, surfaces and log lines.
struct Read {
  LandXmlDocument doc, tree;
  std::vector<std::string> log, treeLog;
  std::vector<LandXmlPoint> points, treePoints;
  explicit Read(const std::string& text) {
    std::string error, treeError;
    EXPECT_TRUE(doc.parseInPlace(std::string(text), error)) << error;
    EXPECT_TRUE(tree.parse(text, treeError)) << treeError;
    points = readLandXmlPoints(doc, [this](const std::string& l) { log.push_back(l); });
    treePoints = readLandXmlPoints(tree, [this](const std::string& l) { treeLog.push_back(l); });
    EXPECT_EQ(described(points), described(treePoints));
    EXPECT_EQ(log, treeLog);
  }
  // Builds the named surface from both readings; the log lines land in `log`.
  TerrainBuildStatus surface(TerrainModel& model, const std::string& name = "S") {
    const auto surfaces = listLandXmlSurfaces(doc);
    const auto treeSurfaces = listLandXmlSurfaces(tree);
    const int index = findLandXmlSurface(surfaces, name);
    EXPECT_GE(index, 0);
    EXPECT_EQ(surfaces.size(), treeSurfaces.size());
    if (surfaces.size() != treeSurfaces.size() || index < 0) return TerrainBuildStatus::Aborted;
    const auto& entry = surfaces.at(static_cast<std::size_t>(index));
    const auto& treeEntry = treeSurfaces.at(static_cast<std::size_t>(index));
    EXPECT_EQ(entry.pointCount, treeEntry.pointCount);
    EXPECT_EQ(entry.faceCount, treeEntry.faceCount);
    std::string error, treeError;
    const std::size_t logged = log.size();
    const auto status = buildLandXmlSurfaceModel(
        doc, entry, points, model, nullptr, [this](const std::string& l) { log.push_back(l); },
        error);
    TerrainModel treeModel;
    std::vector<std::string> treeLines;
    EXPECT_EQ(buildLandXmlSurfaceModel(
                  tree, treeEntry, treePoints, treeModel, nullptr,
                  [&](const std::string& l) { treeLines.push_back(l); }, treeError),
              status);
    EXPECT_EQ(
        std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end()),
        treeLines);
    EXPECT_EQ(error, treeError);
    EXPECT_EQ(model.mesh().triangles, treeModel.mesh().triangles);
    EXPECT_EQ(model.mesh().z, treeModel.mesh().z);
    return status;
  }
  std::string joinedLog() const {
    std::string all;
    for (const auto& l : log) all += l + "\n";
    return all;
  }
};

TEST(LandXmlPoints, NamesCodesHeightsAndReferencesBecomeRecords) {
  // Line numbers: the body starts on line 3.
  Read r(
      document("<CgPoints>\n"
               "<CgPoint name=\"1\" code=\"KR\">5784980.355 7501600.324 101.2345</CgPoint>\n"
               "<CgPoint name=\"2\">5784990 7501610</CgPoint>\n"
               "<CgPoints name=\"grupa\"><CgPoint name=\"R1\" pntRef=\"R2\"/>\n"
               "<CgPoint name=\"R2\" pntRef=\"3\" code=\"ROW\"/></CgPoints>\n"
               "<CgPoint name=\"3\">5785000 7501620 99.5</CgPoint>\n"
               "<CgPoint name=\"4\">5785000 7501620x 99.5</CgPoint>\n"
               "<CgPoint name=\"5\">1e400 7501620 99.5</CgPoint>\n"
               "<CgPoint name=\"6\">1000000001 0</CgPoint>\n"
               "<CgPoint name=\"7\">1 2 3 4</CgPoint>\n"
               "<CgPoint name=\"8\" pntRef=\"brak\"/>\n"
               "<CgPoint name=\"a,b\">1000000000 -1000000000</CgPoint>\n"
               "</CgPoints>\n"));
  EXPECT_EQ(
      landXmlPointRecords(r.points),
      (std::vector<std::string>{
          "7501600.3240,5784980.3550,101.2345,KR,1", "7501610.0000,5784990.0000,-99999999.0000,2",
          "7501620.0000,5785000.0000,99.5000,R1", "7501620.0000,5785000.0000,99.5000,ROW,R2",
          "7501620.0000,5785000.0000,99.5000,3",
          "-1000000000.0000,1000000000.0000,-99999999.0000,a_b"}));
  EXPECT_EQ(r.joinedLog(),
            "Nieczytelne współrzędne w wierszu 9 pliku LandXML: 5785000 7501620x 99.5 (punkt "
            "pominięty)\n"
            "Nieczytelne współrzędne w wierszu 10 pliku LandXML: 1e400 7501620 99.5 (punkt "
            "pominięty)\n"
            "Nieczytelne współrzędne w wierszu 11 pliku LandXML: 1000000001 0 (punkt pominięty)\n"
            "Nieczytelne współrzędne w wierszu 12 pliku LandXML: 1 2 3 4 (punkt pominięty)\n"
            "Odwołanie pntRef=\"brak\" w wierszu 13 pliku LandXML do punktu bez współrzędnych "
            "(punkt pominięty)\n");
}

// Writes a surface as LandXML text: the vertices and triangles of a mesh and the lines given.
std::string surfaceXml(const std::string& name, const TerrainMesh& mesh,
                       const std::vector<TerrainLine>& lines) {
  auto number = [](std::string& out, double v) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  std::string s = "<Surfaces><Surface name=\"" + name + "\"><Definition surfType=\"TIN\"><Pnts>\n";
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    s += "<P id=\"" + std::to_string(i + 1) + "\">";
    number(s, mesh.y[i]);
    s += ' ';
    number(s, mesh.x[i]);
    s += ' ';
    number(s, mesh.z[i]);
    s += "</P>\n";
  }
  s += "</Pnts><Faces>\n";
  for (const auto& t : mesh.triangles) {
    s += "<F>" + std::to_string(t[0] + 1) + " " + std::to_string(t[2] + 1) + " " +
         std::to_string(t[1] + 1) + "</F>\n";
  }
  s += "</Faces></Definition><SourceData><Breaklines>\n";
  for (const TerrainLine& line : lines) {
    s += "<Breakline name=\"" + line.code + "\"><PntList3D>";
    for (const auto& v : line.vertices) {
      number(s, v.y);
      s += ' ';
      number(s, v.x);
      s += ' ';
      number(s, v.z);
      s += ' ';
    }
    s += "</PntList3D></Breakline>\n";
  }
  return s + "</Breaklines></SourceData></Surface></Surfaces>\n";
}

TEST(LandXmlSurface, TrianglesAndBreaklinesAreKeptAsTheFileGivesThem) {
  // Three rows of points, the middle one shifted: the lower cells are parallelograms whose given
  // diagonals are the long ones, which a Delaunay triangulation would not choose. A hole (the
  // face with i="1") and a breakline along the middle row.
  const char* pnts[] = {"0 0 10",  "0 20 11", "0 40 12",  "5 8 13",  "5 28 20",
                        "5 48 14", "10 0 15", "10 20 16", "10 40 17"};
  std::string body = "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>";
  for (int i = 0; i < 9; ++i) body += "<P id=\"" + std::to_string(i + 1) + "\">" + pnts[i] + "</P>";
  body +=
      "</Pnts><Faces>\n<F>1 2 5</F>\n<F>1 5 4</F>\n<F>2 3 6</F>\n<F>2 6 5</F>\n"
      "<F>4 5 8</F>\n<F>4 8 7</F>\n<F i=\"1\">5 6 9</F>\n<F>5 9 8</F>\n</Faces></Definition>"
      "<SourceData><Breaklines><Breakline name=\"KR1\"><PntList3D>5 8 13 5 28 20 5 48 14"
      "</PntList3D></Breakline></Breaklines></SourceData></Surface></Surfaces>\n";
  Read r(document(body));
  TerrainModel model;
  ASSERT_EQ(r.surface(model), TerrainBuildStatus::Built) << r.joinedLog();
  EXPECT_EQ(r.log.back(),
            "Model terenu z powierzchni \"S\" pliku LandXML: punktów 9, trójkątów 7, linii "
            "nieciągłości 1");
  ASSERT_EQ(model.breaklines().size(), 1u);
  EXPECT_EQ(model.breaklines()[0].code, "KR1");
  EXPECT_TRUE(model.fromSurface());
  // Heights at random places are those of the file's triangles (nothing in the hole).
  TerrainMesh given;
  given.x = {0, 20, 40, 8, 28, 48, 0, 20, 40};
  given.y = {0, 0, 0, 5, 5, 5, 10, 10, 10};
  given.z = {10, 11, 12, 13, 20, 14, 15, 16, 17};
  given.triangles = {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {3, 4, 7}, {3, 7, 6}, {4, 8, 7}};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> ux(0, 48), uy(0, 10);
  for (int i = 0; i < 500; ++i) {
    const double x = ux(rng), y = uy(rng);
    const auto want = testing::heightOnMesh(given, x, y);
    const auto got = model.heightAt(x, y);
    ASSERT_EQ(want.has_value(), got.has_value()) << x << " " << y;
    if (want) {
      EXPECT_NEAR(*got, *want, 1e-9);
    }
  }
  // A section across the grid meets the breakline, and only it, as a breakline: the long
  // diagonal forced in below it is no breakline.
  std::vector<TerrainCrossing> crossings;
  model.crossingsAlong(10, 0.5, 10, 9.5, crossings);
  int onLine = 0;
  for (const auto& c : crossings) {
    if (c.onBreakline) {
      ++onLine;
      EXPECT_DOUBLE_EQ(c.y, 5);
    }
  }
  EXPECT_EQ(onLine, 1);
}

TEST(LandXmlSurface, WrittenAndReadBackGivesTheSameHeightsEverywhere) {
  testing::ScriptedPlatform platform;
  PointStore store(platform);
  ASSERT_TRUE(store.initialise());
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0, 200);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(store.reservePoint());
    const double x = 7501000 + u(rng), y = 5784000 + u(rng);
    store.setPoint(store.pointCount(), x, y, 100 + u(rng) / 10, PointName::fromText(""), 0);
  }
  TerrainLine line{"ROW", {{7501010, 5784010, 90}, {7501150, 5784170, 95}, {7501190, 5784020, 92}}};
  TerrainModel built;
  TerrainBuildReport report;
  // A border taken away makes the outline concave: the file's triangles are not a convex hull.
  ASSERT_EQ(built.build(store, {line}, TerrainOptions{12}, nullptr, report),
            TerrainBuildStatus::Built);
  Read r(document(surfaceXml("teren", built.mesh(), built.breaklines())));
  TerrainModel back;
  ASSERT_EQ(r.surface(back, "teren"), TerrainBuildStatus::Built) << r.joinedLog();
  EXPECT_EQ(back.mesh().triangles.size(), built.mesh().triangles.size());
  ASSERT_EQ(back.breaklines().size(), 1u);
  for (int i = 0; i < 5000; ++i) {
    const double x = 7500995 + u(rng) * 1.05, y = 5783995 + u(rng) * 1.05;
    const auto a = built.heightAt(x, y), b = back.heightAt(x, y);
    ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << y;
    if (a) {
      EXPECT_NEAR(*a, *b, 1e-9);
    }
  }
}

TEST(LandXmlSurface, FacesThatDoNotFitAreSkippedWithTheirLine) {
  // Four points of a square and a fifth in its middle; line 4 holds the first <F>.
  const std::string pnts =
      "<P id=\"1\">0 0 1</P><P id=\"2\">0 10 2</P><P id=\"3\">10 10 3</P><P id=\"4\">10 0 4</P>"
      "<P id=\"5\">5 5 5</P><P id=\"6\">0 20 6</P><P id=\"7\">bad</P>";
  struct Case {
    const char* face;
    const char* logged;
  } cases[] = {
      {"1 2 99", "odwołanie do nieistniejącego punktu"},
      {"1 2 4294967297", "odwołanie do nieistniejącego punktu"},
      {"1 2 7", "odwołanie do nieistniejącego punktu"},
      {"1 2 0", "odwołanie do nieistniejącego punktu"},
      {"1 1 2", "trójkąt zdegenerowany"},
      {"1 2 6", "trójkąt zdegenerowany"},
      {"1 2", "wymagane trzy numery punktów"},
      {"1 2 3 4", "wymagane trzy numery punktów"},
      {"1 -2 3", "wymagane trzy numery punktów"},
      {"2 3 1", "trójkąt zachodzi na inny"},  // its edge 3-1 runs through point 5
      {"5 1 2", "trójkąt powtórzony"},
  };
  for (const Case& c : cases) {
    Read r(document("<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>" + pnts +
                    "</Pnts><Faces>\n<F>1 2 5</F><F>2 3 5</F><F>3 4 5</F><F>4 1 5</F>\n<F>" +
                    c.face + "</F>\n</Faces></Definition></Surface></Surfaces>\n"));
    TerrainModel model;
    ASSERT_EQ(r.surface(model), TerrainBuildStatus::Built) << c.face;
    EXPECT_EQ(model.mesh().triangles.size(), 4u) << c.face;
    EXPECT_NE(r.joinedLog().find("w wierszu 5 pliku LandXML pominięty: " + std::string(c.logged)),
              std::string::npos)
        << c.face << "\n"
        << r.joinedLog();
  }
}

TEST(LandXmlLarge, PointsAndFacesReadInTwoHalvesKeepTheFilesOrder) {
  // 150,000 points (read in two halves on a machine with two cores) and a surface of 118,000
  // triangles (its faces read beside its points). Point k stands on line 3 + k; points 7 and
  // 100007 do not read, point 50 refers to one in the other half and point 140000 back.
  constexpr int kPoints = 150000;
  std::string body = "<CgPoints>\n";
  for (int k = 1; k <= kPoints; ++k) {
    const std::string name = std::to_string(k);
    if (k == 7 || k == 100007) {
      body += "<CgPoint name=\"" + name + "\">zle " + name + "</CgPoint>\n";
    } else if (k == 50 || k == 140000) {
      body += "<CgPoint name=\"" + name + "\" pntRef=\"" + (k == 50 ? "120000" : "60") + "\"/>\n";
    } else {
      body += "<CgPoint name=\"" + name + "\" code=\"K\">" + name + " " + std::to_string(2 * k) +
              " 3</CgPoint>\n";
    }
  }
  body += "</CgPoints>\n";
  const TerrainMesh grid =
      testing::gridMesh(250, 236, 0, 0, 2, [](double x, double y) { return x + 2 * y; });
  std::string surface = surfaceXml("S", grid, {});
  // One face that does not read, in the middle of the list.
  const std::size_t faces = surface.find("<Faces>");
  std::size_t middle = faces;
  for (std::size_t k = 0; k < grid.triangles.size() / 2; ++k)
    middle = surface.find("<F>", middle + 1);
  surface.insert(middle, "<F>1 2</F>\n");
  body += surface;
  Read r(document(body));
  const std::vector<std::string> records = landXmlPointRecords(r.points);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kPoints - 2));
  EXPECT_EQ(records[0], "2.0000,1.0000,3.0000,K,1");
  EXPECT_EQ(records[5], "12.0000,6.0000,3.0000,K,6");
  EXPECT_EQ(records[6], "16.0000,8.0000,3.0000,K,8");
  EXPECT_EQ(records[48], "240000.0000,120000.0000,3.0000,K,50");
  EXPECT_EQ(records[74999], "150002.0000,75001.0000,3.0000,K,75001");
  EXPECT_EQ(records[100004], "200012.0000,100006.0000,3.0000,K,100006");
  EXPECT_EQ(records[100005], "200016.0000,100008.0000,3.0000,K,100008");
  EXPECT_EQ(records[139997], "120.0000,60.0000,3.0000,K,140000");
  EXPECT_EQ(records.back(), "300000.0000,150000.0000,3.0000,K,150000");
  ASSERT_GE(r.log.size(), 2u);
  EXPECT_EQ(r.log[0],
            "Nieczytelne współrzędne w wierszu 10 pliku LandXML: zle 7 (punkt pominięty)");
  EXPECT_EQ(r.log[1],
            "Nieczytelne współrzędne w wierszu 100010 pliku LandXML: zle 100007 (punkt pominięty)");
  TerrainModel model;
  ASSERT_EQ(r.surface(model), TerrainBuildStatus::Built) << r.joinedLog();
  EXPECT_EQ(model.mesh().triangles.size(), grid.triangles.size());
  const int badFaceLine =
      3 + kPoints + 2 +
      static_cast<int>(
          std::count(surface.begin(), surface.begin() + static_cast<std::ptrdiff_t>(middle), '\n'));
  EXPECT_NE(r.joinedLog().find("Trójkąt w wierszu " + std::to_string(badFaceLine) +
                               " pliku LandXML pominięty: wymagane trzy numery punktów"),
            std::string::npos)
      << r.joinedLog();
  for (const auto& [x, y] : {std::pair{0.5, 0.5}, {250.3, 133.7}, {499.9, 471.9}}) {
    ASSERT_TRUE(model.heightAt(x, y)) << x << " " << y;
    EXPECT_NEAR(*model.heightAt(x, y), x + 2 * y, 1e-9);
  }
}

// Lists of points and faces are read straight from the text only when written plainly; any
// other list is left to the XML parser, and the reading is the same either way (Read compares).
TEST(LandXmlLists, PlainListsAreReadFromTheTextAndTheRestByTheParser) {
  const std::string surface =
      "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>\r\n"
      "<P id=\"1\">0 0 1</P>\r\n<P id='2' >0 10 2</P>\r\n<P id=\"3\">10 0 3</P>\r\n"
      "<P id=\"4\" pntRef=\"A\"/><P id=\"5\">x</P></Pnts>\r\n<Faces><F>1 2 3</F>"
      "<F i=\"1\">1 3 4</F><F>1 2</F>\r\n<F>2 3 4</F></Faces></Definition></Surface>"
      "</Surfaces>\r\n";
  const struct {
    std::string body;
    std::size_t lists, points;
  } cases[] = {
      // Names, codes, 2D and 3D, references, empty elements, quotes of both kinds, blanks in the
      // tags, a surface: every list taken.
      {"<CgPoints>\r\n<CgPoint name=\"A\" code='K\"1'>10 10 3</CgPoint>\r\n"
       "<CgPoint  name=\"B\"\tcode=\"x>y\" >4\t5</CgPoint >\n<CgPoint name=\"C\" pntRef=\"A\" />"
       "<CgPoint name=\"D\"/><CgPoint name=\"E\"></CgPoint><CgPoint name=\"F\">  </CgPoint>"
       "<CgPoint name=\"Ż\">1 2 3 4</CgPoint></CgPoints>\n" +
           surface,
       3, 3},
      {"<CgPoints></CgPoints>\n", 1, 0},
      // A namespace prefix.
      {"<lx:CgPoints xmlns:lx=\"urn:x\"><lx:CgPoint name=\"1\">1 2</lx:CgPoint></lx:CgPoints>", 1,
       1},
      // Entities, a CR or a tab in a value, a CR in a text, a comment, another element, a child
      // of another prefix, spaces round '=', a processing instruction: left to the parser.
      {"<CgPoints><CgPoint name=\"a&amp;b\">1 2</CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"1\">1&#32;2</CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"a\rb\">1 2</CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"a\tb\">1 2</CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"1\">1\r\n2 x</CgPoint></CgPoints>", 0, 0},
      {"<CgPoints><CgPoint name=\"1\">1 2</CgPoint><!-- c --></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"1\">1 2</CgPoint><Feature/></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name=\"1\">1 <![CDATA[2]]></CgPoint></CgPoints>", 0, 0},
      {"<CgPoints xmlns:q=\"urn:q\"><q:CgPoint name=\"1\">1 2</q:CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><CgPoint name = \"1\">1 2</CgPoint></CgPoints>", 0, 1},
      {"<CgPoints><?pi x?><CgPoint name=\"1\">1 2</CgPoint></CgPoints>", 0, 1},
      // Lists in a comment, in a CDATA section and in an attribute's value are no lists; the
      // real one after them is.
      {"<!-- <CgPoints><CgPoint name=\"9\">9 9</CgPoint></CgPoints> -->\n"
       "<Project desc=\"<CgPoints><CgPoint name='8'>8 8</CgPoint></CgPoints>\"/>\n"
       "<Feature><![CDATA[<CgPoints><CgPoint name=\"7\">7 7</CgPoint></CgPoints>]]></Feature>\n"
       "<CgPoints><CgPoint name=\"1\">1 2</CgPoint></CgPoints>",
       1, 1},
      // Nested groups: the inner plain one is taken, the outer is not.
      {"<CgPoints><CgPoint name=\"1\">1 2</CgPoint>\n<CgPoints><CgPoint name=\"2\">3 4</CgPoint>"
       "</CgPoints>\n<CgPoint name=\"3\">5 6</CgPoint></CgPoints>",
       1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Read r(document(c.body));
    EXPECT_EQ(r.doc.lists.size(), c.lists);
    EXPECT_TRUE(r.tree.lists.empty());
    EXPECT_EQ(r.points.size(), c.points);
    if (c.body.find("<Surfaces>") != std::string::npos) {
      TerrainModel model;
      EXPECT_EQ(r.surface(model), TerrainBuildStatus::Built);
      EXPECT_EQ(model.mesh().triangles.size(), 2u);
    }
  }
  // A document type declaration leaves every list to the parser.
  Read typed(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE LandXML>\n<LandXML><CgPoints>"
      "<CgPoint name=\"1\">1 2</CgPoint></CgPoints></LandXML>");
  EXPECT_TRUE(typed.doc.lists.empty());
  EXPECT_EQ(typed.points.size(), 1u);

  // Faults of the XML, in a list or beside it, are reported as the parser finds them in the
  // whole text, on their line.
  for (const std::string body : {
           "<CgPoints>\n<CgPoint name=\"1\">1 2</CgPoint>\n<CgPoint name=\"2\">1 2</CgPnt>\n"
           "</CgPoints>\n",
           "<CgPoints>\n<CgPoint name=\"1\">1 2</CgPoint>\n</CgPoints>\n<Units>\n</Unit>\n",
           "<CgPoints>\n<CgPoint name=\"1\">1 2</CgPoint>\n</CgPoints>\n<Units a=\"1>\n",
           "<CgPoints>\n<CgPoint name=\"1\">1 2</CgPoint>\n",
       }) {
    SCOPED_TRACE(body);
    LandXmlDocument listed, tree;
    std::string listedError, treeError;
    EXPECT_FALSE(listed.parseInPlace(document(body), listedError));
    EXPECT_FALSE(tree.parse(document(body), treeError));
    EXPECT_EQ(listedError, treeError);
    EXPECT_NE(listedError.find("Błąd składni XML w wierszu "), std::string::npos) << listedError;
  }
}

TEST(LandXmlHostile, EntitiesNestingHugeNumbersAndReferenceRingsAreRefusedCleanly) {
  std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE LandXML [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>\n"
      "<LandXML><CgPoints><CgPoint name=\"1\">&lol2; 1 2</CgPoint></CgPoints></LandXML>\n";
  std::string deep = "<LandXML>";
  for (int i = 0; i < 200000; ++i) deep += "<CgPoints>";
  deep += "<CgPoint name=\"g\">1 2 3</CgPoint>";
  for (int i = 0; i < 200000; ++i) deep += "</CgPoints>";
  deep += "</LandXML>";
  const std::string huge = document(
      "<CgPoints><CgPoint name=\"1\">1e308 1e308 1e308</CgPoint><CgPoint name=\"2\">"
      "1" +
      std::string(400, '0') +
      " 1 1</CgPoint></CgPoints>\n"
      "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts><P id=\"1\">1e300 0 0</P>"
      "<P id=\"2\">0 1 0</P><P id=\"3\">1 0 0</P></Pnts><Faces><F>1 2 3</F></Faces></Definition>"
      "</Surface></Surfaces>\n");
  // Fifty thousand points referring round in a ring: each chain is given up, not walked round.
  std::string ring = "<LandXML><CgPoints>";
  for (int i = 0; i < 50000; ++i) {
    ring += "<CgPoint name=\"" + std::to_string(i) + "\" pntRef=\"" +
            std::to_string((i + 1) % 50000) + "\"/>";
  }
  ring += "</CgPoints></LandXML>";
  struct Case {
    const std::string* text;
    std::size_t points;
  } cases[] = {{&laughs, 0}, {&deep, 1}, {&huge, 0}, {&ring, 0}};
  for (const Case& c : cases) {
    Read r(*c.text);
    EXPECT_EQ(r.points.size(), c.points);
    for (const auto& surface : listLandXmlSurfaces(r.doc)) {
      TerrainModel model;
      EXPECT_EQ(r.surface(model, surface.name), TerrainBuildStatus::TooFewPoints);
      EXPECT_TRUE(model.empty());
    }
  }
}

}  // namespace
}  // namespace merilon
