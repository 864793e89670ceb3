#include "engine/render/CaptureWriter.h"

#include "engine/core/Engine.h"

namespace sip {

// The browser build has no threads: each file is written when it is queued, and its outcome still
// reaches the callback at the start of the next frame, as on the desktop.
CaptureWriter::CaptureWriter(Delivery delivery) : delivery_(delivery) {}

CaptureWriter::~CaptureWriter() = default;

CaptureWriter* CaptureWriter::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<CaptureWriter>() : nullptr;
}

void CaptureWriter::Write(CaptureFile file, Done done) {
    if (file.removeTemporaries && !cleanedFolders_.insert(file.folder.path).second) file.removeTemporaries = false;
    Job job{std::move(file), std::move(done), {}};
    job.result = job.file.Write();
    done_.push_back(std::move(job));
}

void CaptureWriter::Run() {}

void CaptureWriter::Deliver(bool) {
    std::vector<Job> finished;
    finished.swap(done_);
    for (Job& job : finished)
        if (job.done) job.done(job.result);
}

void CaptureWriter::Finish() {
    Deliver(true);
}

size_t CaptureWriter::pending() const {
    return done_.size();
}

void CaptureWriter::BeginFrame() {
    Deliver(false);
}

}  // namespace sip
