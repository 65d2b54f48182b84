/*
 * Each Job collects its documents in SpoolFiles, one for each format, and hands them on only at
 * finish. With no output file, they go to the server as documents of the job that start made, in
 * the order they were begun. With an output file, they are joined into a temporary file that is
 * renamed over it. A SpoolFile buffers small writes in pending_ and appends larger runs at its own
 * offset size_. replay flushes, then reads the file back from the start. open_ marks a job that
 * was started and not yet finished or cancelled; finish and cancel both check it.
 */
#include "platform/print/job.h"

#include "platform/print/server.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::print {

namespace {

constexpr size_t kChunk = 64 * 1024;

std::string tempDirectory()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

} // namespace

SpoolFile::SpoolFile()
{
    const std::string dir = tempDirectory();
#ifdef O_TMPFILE
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ < 0) {
        // File systems without unnamed files: a name that goes at once.
        std::string name = dir + "/zlspoolXXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0)
            ::unlink(name.c_str());
    }
}

SpoolFile::~SpoolFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SpoolFile::write(const void* data, size_t n)
{
    if (!ok())
        return false;
    const char* p = static_cast<const char*>(data);
    // Bytes already buffered go out first, which keeps them in order. With 60 KiB pending, a 10
    // KiB write flushes the 60 KiB and then buffers the 10. A 100 KiB write flushes and then goes
    // out directly.
    if (pending_.size() + n > kChunk && !flush())
        return false;
    if (n >= kChunk)
        return writeOut(p, n);
    if (pending_.capacity() < kChunk)
        pending_.reserve(kChunk);
    pending_.insert(pending_.end(), p, p + n);
    return true;
}

bool SpoolFile::flush()
{
    if (!ok())
        return false;
    const bool written = writeOut(pending_.data(), pending_.size());
    // The buffer is emptied even after a failed write. failed_ then keeps ok() false, so every
    // later write and flush fails.
    pending_.clear();
    return written;
}

bool SpoolFile::writeOut(const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::pwrite(fd_, p, n, static_cast<off_t>(size_));
        if (w < 0 && errno == EINTR)
            continue;
        // A write of no bytes counts as a failure, so the loop cannot spin forever.
        if (w <= 0) {
            failed_ = true;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
        size_ += static_cast<size_t>(w);
    }
    return true;
}

bool SpoolFile::read(size_t at, void* into, size_t n, size_t& got) const
{
    for (;;) {
        ssize_t r = ::pread(fd_, into, n, static_cast<off_t>(at));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        got = static_cast<size_t>(r);
        return true;
    }
}

template <typename Sink>
bool SpoolFile::replay(Sink&& sink)
{
    if (!flush())
        return false;
    std::vector<char> buffer(kChunk);
    for (size_t at = 0; at < size_;) {
        size_t got = 0;
        // A read of zero bytes before size_ means the file is shorter than what was written; it
        // ends the replay as a failure instead of looping.
        if (!read(at, buffer.data(), std::min(kChunk, size_ - at), got) || got == 0)
            return false;
        if (!sink(buffer.data(), got))
            return false;
        at += got;
    }
    return true;
}

Job::Job(std::string queue, std::string outputFile, std::string title,
         std::vector<std::pair<std::string, std::string>> options)
    : queue_(std::move(queue)), outputFile_(std::move(outputFile)), title_(std::move(title)),
      options_(std::move(options))
{
}

Job::~Job()
{
    cancel();
}

bool Job::start()
{
    // A job for a file needs no server: it is open at once, and id_ stays 0.
    if (!outputFile_.empty()) {
        open_ = true;
        return true;
    }
    server_ = std::make_unique<Connection>();
    if (!*server_)
        return false;
    std::string queue, instance;
    splitName(queue_, queue, instance);
    cups_dest_t* dest = cupsGetNamedDest(server_->get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest)
        return false;
    cups_option_t* options = nullptr;
    int count = 0;
    // The job's options are added first, which is what lets the lookup below skip a destination
    // default of the same name.
    for (const auto& [name, value] : options_)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // The queue's (or instance's) own defaults where the job sets nothing.
    for (int i = 0; i < dest->num_options; ++i)
        if (!cupsGetOption(dest->options[i].name, count, options))
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    id_ = cupsCreateJob(server_->get(), queue.c_str(), title_.c_str(), count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    // cupsCreateJob answers 0 when the server refuses the job.
    open_ = id_ > 0;
    return open_;
}

SpoolFile* Job::document(Format format)
{
    // There is one spool for each format. Asking again for a format returns the spool already
    // begun, and further bytes are appended to that document.
    for (auto& [f, spool] : documents_)
        if (f == format)
            return spool.get();
    documents_.emplace_back(format, std::make_unique<SpoolFile>());
    return documents_.back().second.get();
}

bool Job::hasDocument(Format format) const
{
    for (const auto& [f, spool] : documents_)
        if (f == format)
            return true;
    return false;
}

bool Job::finish()
{
    if (!open_)
        return false;
    // A spool that fails to flush stops the job before any byte is sent.
    for (const auto& [format, spool] : documents_)
        if (!spool->flush()) {
            cancel();
            return false;
        }
    const bool sent = outputFile_.empty() ? sendToServer() : writeFile();
    if (!sent) {
        cancel();
        return false;
    }
    open_ = false;
    return true;
}

bool Job::sendToServer()
{
    if (documents_.empty()) {
        // Nothing was printed: the job goes without a page.
        cancel();
        return true;
    }
    std::string queue, instance;
    splitName(queue_, queue, instance);
    for (size_t i = 0; i < documents_.size(); ++i) {
        const auto& [format, spool] = documents_[i];
        // Only the last document is marked as last, which closes the job's list of documents on
        // the server.
        const char* type = format == Format::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
        if (cupsStartDocument(server_->get(), queue.c_str(), id_, title_.c_str(), type,
                              i + 1 == documents_.size()) != HTTP_STATUS_CONTINUE)
            return false;
        const bool written = spool->replay([&](const char* p, size_t n) {
            return cupsWriteRequestData(server_->get(), p, n) == HTTP_STATUS_CONTINUE;
        });
        // The document is finished even when writing failed, so the request is closed before the
        // error is reported. Statuses above the successful range count as a refusal.
        const ipp_status_t status = cupsFinishDocument(server_->get(), queue.c_str());
        if (!written || status > IPP_STATUS_OK_EVENTS_COMPLETE)
            return false;
    }
    // The server takes documents for a job it has already given up without
    // complaint: such a job has failed.
    const int state = jobState();
    return state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED;
}

int Job::jobState() const
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id_);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(server_->get(), request, "/");
    int state = IPP_JSTATE_ABORTED;  // no answer: nothing is known to print
    if (ipp_attribute_t* a = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = ippGetInteger(a, 0);
    ippDelete(response);
    return state;
}

bool Job::writeFile()
{
    if (documents_.empty())
        return true;  // nothing printed: the file is left as it was
    // A file of its own next to the output, put in place whole; made with
    // the usual permissions (the umask applies).
    std::string temp;
    int fd = -1;
    // Names run "out.prn.part4242-0", then -1, and so on. O_EXCL refuses a name that already
    // exists, and up to 100 such names are skipped. Any other error ends the attempt.
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = outputFile_ + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = true;
    for (const auto& [format, spool] : documents_) {
        // Once one document fails, ok stays false and the remaining documents are not replayed.
        ok = ok && spool->replay([&](const char* p, size_t n) {
            while (n > 0) {
                ssize_t w = ::write(fd, p, n);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                p += w;
                n -= static_cast<size_t>(w);
            }
            return true;
        });
    }
    // The data reaches the disk before the rename, so the output file is only ever replaced by the
    // whole job. On any failure the part file is removed and the old output stays as it was.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), outputFile_.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

void Job::cancel()
{
    if (!open_)
        return;
    // open_ is cleared first, so a second call, such as the destructor's after a failed finish,
    // does nothing.
    open_ = false;
    if (server_ && *server_ && id_ > 0) {
        std::string queue, instance;
        splitName(queue_, queue, instance);
        cupsCancelJob2(server_->get(), queue.c_str(), id_, 0);
    }
}

} // namespace plat::print
