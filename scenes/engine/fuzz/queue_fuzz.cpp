// A fuzzed queue template ("qu" file) run on a scene with one actor of three movements and a
// second template; the scene is ticked and drawn until the queues end or the time is up.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/actor.h"
#include "playlets/task_queue.h"

using namespace playlets;

namespace {

// A picture block filled with the one value v. The rows are as long as cmpStride says, so padding
// at their ends is filled too, and the header goes right behind the pixels.
DescPtr solid(int w, int h, uint8_t v) {
    const int64_t stride = ogfmt::cmpStride(w);
    enginefuzz::Bytes px(size_t(stride * h), v);
    BlockPtr b(ogAlloc(px.size() + ogfmt::kHeaderBytes));
    std::memcpy(b.get(), px.data(), px.size());
    ogfmt::writeHeader(b.get() + px.size(), ogfmt::DiskHeader{0, 0, w, h, 0, OG_TYPE_CMP, int32_t(px.size()), 0});
    return DescOfBlock(std::move(b));
}

// Builds a fresh stage for each input, since a run changes the actor and the scene. The actor's id
// 12 is the one the queue seeds name in their commands.
std::unique_ptr<Scene> stage() {
    auto s = std::make_unique<Scene>();
    auto bg = std::make_unique<ImageObject>();
    bg->picture->width = 2048;
    bg->picture->height = 1536;
    s->statics.push_back(std::move(bg));
    auto a = std::make_unique<Actor>();
    a->id = 12;
    // The pictures must be in the actor before the movements are built, because FindPicture looks
    // them up there.
    for (uint16_t id : {1, 2}) a->pictures.push_back(std::make_unique<ActorPicture>(solid(6, 6, uint8_t(id)), id));
    auto frames = [](int n) {
        std::vector<Movement::FrameSpec> f;
        for (int i = 0; i < n; ++i) f.push_back({std::make_unique<FramePicture>(solid(6, 6, 3)), CPoint{2, 1}});
        return f;
    };
    // Movement 1 is built with picture 1 before its frames and picture 2 after them, movement 2
    // the other way round, and movement 3 with picture 1 at both ends.
    a->movements.push_back(Movement::Build(1, a->FindPicture(1), {}, frames(3), a->FindPicture(2), {1, 0}));
    a->movements.push_back(Movement::Build(2, a->FindPicture(2), {}, frames(2), a->FindPicture(1), {}));
    a->movements.push_back(Movement::Build(3, a->FindPicture(1), {}, frames(1), a->FindPicture(1), {}));
    s->AdoptObject(std::move(a), true);
    // Id 40 is the number the "children" seeds carry in their commands of code 18.
    auto t = std::make_unique<TaskQueue>(uint16_t(40));
    t->AppendCommand(std::make_shared<TaskCommand>(kCmdWaitFrames, 12, 0, 2, true));
    t->AppendCommand(std::make_shared<TaskCommand>(kCmdStartMovement, 12, 0, 3, true));
    s->templates.push_back(std::move(t));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    // The static's initialiser runs once per process, so the readers are installed on the first
    // input only; the comma gives the variable its value.
    static bool installed = (InstallSceneParts(), true);
    (void)installed;
    CMemFile f(data, size);
    CArchive ar(&f, CArchive::load);
    std::unique_ptr<QueueTemplate> read = ReadQueueTemplate(ar);
    auto* tmpl = dynamic_cast<TaskQueue*>(read.get());
    // The cast gives null both for a failed read and for another kind of template, so one test
    // covers both. The cap on commands keeps a run short.
    if (!tmpl || tmpl->CommandCount() > 512) return 0;
    std::unique_ptr<Scene> scene = stage();
    scene->MakeCurrent();
    ViewportRect = CRect{0, 0, 199, 149};
    // The fuzzed queue may start itself as a child.
    tmpl->templateId = uint16_t(tmpl->templateId == 40 ? 41 : tmpl->templateId);
    TaskQueue* run = TaskQueue::StartCopy(*tmpl, 0, (size & 1) != 0);
    // The scene owns the template from here on. It is listed before Execute, so that a command
    // naming the queue's own id can find it.
    scene->templates.push_back(std::move(read));
    run->Execute();
    // The bound is needed because a queue that keeps starting itself need not end.
    for (int i = 0; i < 60 && RunningQueues.Count(); ++i) {
        scene->Tick();
        scene->Draw();
    }
    // The running queues go first, while the scene and its actor still exist. The global is
    // cleared last so that the next input does not meet a deleted scene.
    RunningQueues.Clear();
    scene.reset();
    CurrentScene = nullptr;
    return 0;
}
