#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/CaptureFile.h"

namespace sip {

// Encodes captured pictures and writes their files on a thread of its own (started with the first
// write), so a photo costs its frame only the copy of the pixels. Each outcome reaches its callback
// on the main thread at the start of a later frame.
//
//   engine.AddSystem<CaptureWriter>(headless ? CaptureWriter::Delivery::NextFrame
//                                            : CaptureWriter::Delivery::WhenDone);
class CaptureWriter final : public EngineSystem {
  public:
    enum class Delivery {
        WhenDone,   // the first frame after the file is written
        NextFrame,  // the next frame, which waits for the write: runs on a simulated clock repeat exactly
    };
    using Done = std::function<void(const AtomicFile::Result&)>;

    explicit CaptureWriter(Delivery delivery = Delivery::WhenDone);
    // Writes what is queued (a photo taken just before quitting is kept), then joins the thread.
    ~CaptureWriter() override;
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;
    // The writer of the current engine, or nullptr.
    static CaptureWriter* Current();

    void Write(CaptureFile file, Done done = {});
    // Blocks until every queued file is written, then runs their callbacks (main thread).
    void Finish();
    // Files queued and not yet delivered.
    size_t pending() const;
    void SetDelivery(Delivery delivery) { delivery_ = delivery; }

    void BeginFrame() override;
    void OnQuit() override { Finish(); }

  private:
    struct Job {
        CaptureFile file;
        Done done;
        AtomicFile::Result result;
    };
    void Run();
    void Deliver(bool wait);

    Delivery delivery_;
    std::set<std::string> cleanedFolders_;  // main thread
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Job> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sip
