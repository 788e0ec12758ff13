// The album: listing, the three-texture window, paging, deleting, appending,
// bad files and the log lines' indices.
#include "src/game/album/Galerie.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "tests/src/game/album/AlbumFixture.h"

using namespace reactiontest;
using namespace albumtest;
using Corvale::Fablewick::Galerie;
namespace fs = std::filesystem;

namespace {

/// Indices of the pictures whose textures are held.
std::vector<int> Loaded(const Galerie* g) {
  // These are positions in the list, in rising order, not the id a picture got when it was added.
  std::vector<int> out;
  for (std::size_t i = 0; i < g->Images().size(); ++i)
    if (g->Images()[i].imgTexture) out.push_back(static_cast<int>(i));
  return out;
}

TEST(Galerie, FivePicturesKeepOnlyTheShownOneAndItsNeighbours) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(5); });
  world.Step();
  ASSERT_EQ(a.galerie->Images().size(), 5u);
  // The first picture has no left neighbour, so the window holds two textures instead of three.
  EXPECT_EQ(Loaded(a.galerie), (std::vector<int>{0, 1}));
  a.galerie->Next();
  a.galerie->Next();
  EXPECT_EQ(a.galerie->CurrentID(), 2);
  EXPECT_EQ(Loaded(a.galerie), (std::vector<int>{1, 2, 3}));
  // Cleared so that both lines looked for below must come from this one page turn. Going from 2 to
  // 3 drops 1 and loads 4, while 2 and 3 stay.
  world.ClearLog();
  a.galerie->Next();
  EXPECT_EQ(Loaded(a.galerie), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(world.LogContains("Unload texture 1"));
  EXPECT_TRUE(world.LogContains("Load texture 4"));
  a.galerie->Prev();
  EXPECT_EQ(Loaded(a.galerie), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.image->texture(), a.galerie->Images()[2].imgTexture);
}

// Photos have random names and the folder lists in no useful order: the album
// pages them oldest first by file time, the name settling equal times, and a
// photo taken now comes after all of them.
TEST(Galerie, PicturesFoundAtStartComeInTheOrderTakenThenNewOnes) {
  World world;
  Album a;
  // Read once for all files, so the two aged 30 minutes get exactly the same time and their names
  // have to decide.
  const auto now = fs::file_time_type::clock::now();
  // name, age in minutes: names and times disagree.
  const std::pair<const char*, int> files[] = {
      {"d0c4.png", 50}, {"1fa2.png", 10}, {"zz90.png", 30}, {"a7e1.png", 30}, {"8b33.png", 40}};
  world.LoadScene("Level", [&](engine::Scene&) {
    // Writes no pictures itself. Those added below still count, because the gallery lists the
    // folder after this builder has run.
    a = MakeAlbum(0);
    for (const auto& [name, minutes] : files)
      fs::last_write_time(WritePicture(name, 0.5f), now - std::chrono::minutes(minutes));
  });
  world.Step();
  // By name this would sort first, so its place at the end shows that a new photo is appended.
  const fs::path taken = WritePicture("0000.png", 0.9f);
  // No step follows, so the coroutine must have added the picture before its first wait.
  a.galerie->StartCoroutine(a.galerie->UpdateImage(taken.string()));
  std::vector<std::string> order;
  for (const Galerie::PImages& p : a.galerie->Images())
    order.push_back(fs::path(p.imgPath).filename().string());
  // Ages run 50, 40, 30, 30, 10 minutes, with a7e1 before zz90 at the tie, then the new photo.
  EXPECT_EQ(order, (std::vector<std::string>{"d0c4.png", "8b33.png", "a7e1.png", "zz90.png",
                                             "1fa2.png", "0000.png"}));
  EXPECT_EQ(a.galerie->CurrentID(), 0) << "the album opens on the oldest photo";
}

TEST(Galerie, TheEndsSwitchOffTheirPagingButton) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(3); });
  world.Step();
  EXPECT_TRUE(a.access->interactable());
  EXPECT_FALSE(a.prev->interactable());
  EXPECT_TRUE(a.next->interactable());
  a.galerie->Next();
  EXPECT_TRUE(a.prev->interactable());
  EXPECT_TRUE(a.next->interactable());
  a.galerie->Next();
  a.galerie->Next();  // past the end: stays
  EXPECT_EQ(a.galerie->CurrentID(), 2);
  EXPECT_TRUE(a.prev->interactable());
  EXPECT_FALSE(a.next->interactable());
  // At the last picture the window is cut on the right: 2 and its left neighbour 1.
  EXPECT_EQ(Loaded(a.galerie), (std::vector<int>{1, 2}));
}

TEST(Galerie, DeletingTheOnlyPictureEmptiesTheAlbumAndTheMode) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(1); });
  EnterFreePlay(world);
  // Viewer is set so that the None expected after the deletion has to be the gallery's doing.
  a.reactions->CurrentAction(Actions::Viewer);
  const fs::path file = a.galerie->Images()[0].imgPath;
  a.galerie->RemoveImage();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(a.galerie->Images().empty());
  EXPECT_FALSE(a.panel->activeSelf());
  EXPECT_FALSE(a.access->interactable());
  EXPECT_EQ(a.reactions->CurrentAction(), Actions::None);
  // Deleting on an empty album does nothing.
  world.ClearLog();
  // With no pictures there is no valid index, so all three calls must return without touching the
  // list.
  a.galerie->RemoveImage();
  a.galerie->Next();
  a.galerie->Prev();
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Galerie, DeletingPictureZeroOfThreeShowsTheFormerSecondFirst) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(3); });
  world.Step();
  const std::string second = a.galerie->Images()[1].imgPath;
  a.galerie->RemoveImage();
  ASSERT_EQ(a.galerie->Images().size(), 2u);
  // The index stays at 0 while the list moves up under it, so the former second picture is now the
  // current one.
  EXPECT_EQ(a.galerie->CurrentID(), 0);
  EXPECT_EQ(a.galerie->Images()[0].imgPath, second);
  // Checked first because the comparison below would also hold between two null textures.
  EXPECT_NE(a.image->texture(), nullptr);
  EXPECT_EQ(a.image->texture(), a.galerie->Images()[0].imgTexture);
  // Counts the files on disk, so removing a picture from the list alone would not pass.
  EXPECT_EQ(std::distance(fs::directory_iterator(AlbumDir()), fs::directory_iterator()), 2);
}

// The index in a picture's log lines is the one it had when added.
TEST(Galerie, LogLinesKeepThePicturesFirstIndexAfterDeletions) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(5); });
  world.Step();
  a.galerie->RemoveImage();  // picture 0 goes; the others keep 1 to 4
  world.ClearLog();
  a.galerie->Next();
  // The ids in the list are now 1, 2, 3, 4. The first Next loads id 3; this one loads id 4 and
  // unloads id 1.
  a.galerie->Next();  // now at list index 2: the picture added as 3
  EXPECT_EQ(a.galerie->Images()[2].id, 3);
  EXPECT_TRUE(world.LogContains("Load texture 4"));
  EXPECT_TRUE(world.LogContains("Unload texture 1"));
  // Had the lines used list positions, the first Next would have logged "Load texture 2". The
  // picture with id 2 was loaded before the log was cleared.
  EXPECT_EQ(world.LogCount("Load texture 2"), 0);
}

TEST(Galerie, APictureTakenInsideTheWindowIsLoadedAtOnceOtherwiseLater) {
  // With picture 0 shown the window covers positions 0 and 1. An album of 1 puts the new picture
  // at 1, inside it; an album of 5 puts it at 5, outside.
  struct Case {
    int album;
    bool loaded;
  } cases[] = {{1, true}, {5, false}};
  for (const Case& c : cases) {
    World world;
    Album a;
    world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(c.album); });
    world.Step();
    const fs::path p = WritePicture("new.png", 0.9f);
    a.galerie->StartCoroutine(a.galerie->UpdateImage(p.string()));
    ASSERT_EQ(a.galerie->Images().size(), static_cast<std::size_t>(c.album + 1));
    EXPECT_EQ(a.galerie->Images().back().imgTexture != nullptr, c.loaded) << c.album;
    EXPECT_EQ(a.galerie->CurrentID(), 0) << "the shown picture stays";
    // The logged index is the count before the addition, which is the new picture's position in
    // the list.
    EXPECT_TRUE(
        world.LogContains("New Image in galery " + std::to_string(c.album) + " At " + p.string()));
  }
}

// Files that are not pictures are listed but show nothing, each with one line.
TEST(Galerie, BadFilesAreListedButShowNothingWithOneLineEach) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) {
    a = MakeAlbum(0);
    fs::create_directories(AlbumDir());
    std::ofstream(AlbumDir() / "notes.txt") << "not a picture";
    const fs::path good = WritePicture("whole.png", 0.5f);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The good picture was written just to get real PNG bytes. It goes before the gallery lists
    // the folder, leaving two bad files.
    fs::remove(good);
    std::ofstream(AlbumDir() / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  });
  world.Step();
  ASSERT_EQ(a.galerie->Images().size(), 2u);
  // With two files both lie in the first window, so both are tried at the start and fail there.
  EXPECT_EQ(world.Errors().size(), 2u);
  EXPECT_EQ(Loaded(a.galerie), std::vector<int>{});
  EXPECT_FALSE(a.image->enabled()) << "nothing shown";
  // Paging back and forth reads them no more.
  a.galerie->Next();
  a.galerie->Prev();
  // Still two: a failed read is remembered, so coming back to a bad file does not report it again.
  EXPECT_EQ(world.Errors().size(), 2u);
}

TEST(Galerie, WithoutAnAlbumFolderTheAccessButtonIsOff) {
  World world;
  Album a;
  world.LoadScene("Level", [&](engine::Scene&) { a = MakeAlbum(0); });
  world.Step();
  EXPECT_FALSE(a.access->interactable());
  // MakeAlbum(0) writes no picture and so makes no folder either; one found here would be the
  // gallery's.
  EXPECT_FALSE(fs::exists(AlbumDir())) << "the gallery makes no folder";
}

}  // namespace
