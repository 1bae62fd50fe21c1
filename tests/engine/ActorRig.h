#pragma once
// An engine on the fake host with a small level drawn as text, and a frame step that updates
// the maze actors in the loop's order and runs what they queue on the play surface.
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Gubman.h"
#include "IsolatedSettings.h"
#include "LevelSetup.h"
#include "Random.h"
#include "RenderQueue.h"
#include "Server.h"
#include "Sprites.h"

// Replaces the generator with scripted draws for as long as it lives; when the script has run
// out every draw is 0.
class TScriptedRandom {
public:
    std::deque<uint32_t> Draws;
    TScriptedRandom() {
        SetRandomSource([this](int32_t) {
            if (Draws.empty()) return 0u;
            const uint32_t v = Draws.front();
            Draws.pop_front();
            return v;
        });
    }
    ~TScriptedRandom() { SetRandomSource({}); }
    TScriptedRandom(const TScriptedRandom&) = delete;
    TScriptedRandom& operator=(const TScriptedRandom&) = delete;
    // A real-valued draw of about r.
    static uint32_t Real(double r) { return static_cast<uint32_t>(std::ceil(r * 4294967296.0)); }
};

// Level text: one string per row (up to 17), one character per column (up to 23); anything
// missing is wall. '#' wall, '.' floor, 'o' dot, 'O' power dot, 'S' spawner, 'T' teleporter,
// 'H'/'V' horizontal/vertical warp tube, 'b' 'g' 'k' 'r' 'y' ghosts, '1' '2' player starts.
inline TLevelGrid MakeLevel(const std::vector<std::string>& rows) {
    TLevelGrid level;
    for (int32_t r = 0; r < LevelRows && r < static_cast<int32_t>(rows.size()); ++r)
        for (int32_t c = 0; c < LevelCols && c < static_cast<int32_t>(rows[static_cast<size_t>(r)].size()); ++c) {
            uint8_t kind = ckBlock;
            switch (rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
                case '.': kind = ckBlank; break;
                case 'o': kind = ckBall; break;
                case 'O': kind = ckPowerBall; break;
                case 'S': kind = ckGhostSpawner; break;
                case 'T': kind = ckTeleporter; break;
                case 'H': kind = ckHorizontalWarpTube; break;
                case 'V': kind = ckVerticalWarpTube; break;
                case 'b': kind = ckBlueGhost; break;
                case 'g': kind = ckGreenGhost; break;
                case 'k': kind = ckKhakiGhost; break;
                case 'r': kind = ckRedGhost; break;
                case 'y': kind = ckYellowGhost; break;
                case '1': kind = ckPlayer1Start; break;
                case '2': kind = ckPlayer2Start; break;
                default: break;
            }
            level.Set(c, r, kind);
        }
    return level;
}

struct TActorRig {
    TIsolatedSettings store;
    TFakeHost host;
    std::unique_ptr<TServer> server;
    std::vector<int32_t> Sounds;          // every sound event played, in order
    std::vector<TRenderItem> Drawn;       // the draw items of the last frame

    // A game of the given type on the level, set up as the level box would.
    TActorRig(const std::vector<std::string>& rows, uint8_t type = gtOne, uint32_t seed = 1) {
        RandSeed(seed);
        server = std::make_unique<TServer>(host);
        server->LevelSet->Level(0) = MakeLevel(rows);
        TGameSetup s;
        s.Lives = {3, type == gtOne ? -1 : 3};
        s.Colors = {0, 1};
        s.TypeInPlay = s.TypeChosen = type;
        S().CopySetup(s);
        S().Active = {true, type == gtTwoCoop || type == gtTwoComp};
        server->SetupPlayers();
        server->LevelSetup();
        server->DrawList->FreeAll();
    }
    ~TActorRig() {
        for (TRenderList* l : {server->DrawList.get(), server->UpdateList.get(), server->RestoreList.get()}) l->FreeAll();
    }

    TFlagObject& S() { return *server->Settings; }
    TGubman* Gub(int32_t player) { return dynamic_cast<TGubman*>(server->Players->FindByID(player)); }
    // A further Gubman for the player, on the engine's lists.
    TGubman* AddGubman(TPlayer* player) {
        TServer& e = *server;
        auto* g = new TGubman(e.Players.get(), e.DrawList.get(), e.UpdateList.get(), e.RestoreList.get(),
                              e.SoundList.get(), 1, 0, 1, 0, PlayerSubSteps[0], mdRight, false, 0, e.Grid.get(), true,
                              e.Settings.get(), e.BallManagers.get(), e.Ghosts.get(), e.Transporters.get(),
                              e.FloatingScores.get(), nullptr, e.DeadPlayers.get(), player);
        e.Players->Add(g);
        return g;
    }
    template <class T>
    T* First(TLinkedList& list) {
        return dynamic_cast<T*>(list.First);
    }

    // One frame of play: the restores of the last frame, the actors in the loop's order, the
    // drawing run on the surface and the sounds noted.
    void Frame() {
        server->DrawList->FreeAll();
        server->DrawList->TakeAll(*server->RestoreList);
        server->SoundList->FreeAll();
        server->Arrows->UpdateAll();
        server->Spawners->UpdateAll();
        server->Transporters->UpdateAll();
        server->Bonuses->UpdateAll();
        server->Ghosts->UpdateAll();
        server->Players->UpdateAll();
        server->DrawList->TakeAll(*server->UpdateList);
        Drawn.clear();
        for (TLinkedListItem* p = server->DrawList->First; p; p = p->Next) {
            const auto& item = static_cast<const TRenderItem&>(*p);
            Drawn.push_back(item);
            ExecuteRenderItem(item, host.Surface, [](int32_t, int32_t, int32_t, int32_t) {});
        }
        for (TLinkedListItem* p = server->SoundList->First; p; p = p->Next)
            Sounds.push_back(static_cast<const TSoundItem*>(p)->Index);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The draw items of the last frame with that opcode.
    std::vector<TRenderItem> DrawnOps(int32_t op) const {
        std::vector<TRenderItem> out;
        for (const TRenderItem& i : Drawn)
            if (i.Opcode == op) out.push_back(i);
        return out;
    }
};
