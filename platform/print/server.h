// The print server, through libcups: its destinations and what one of them
// offers. Every call makes a connection of its own that is given up when
// the server does not answer within a few seconds, so that a missing or
// silent server never blocks a program.
#pragma once

#include "platform/api/base.h"
#include "platform/print/forms.h"

#include <string>
#include <vector>

typedef struct _http_s http_t;

namespace plat::print {

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

private:
    http_t* http_ = nullptr;
};

struct Destination {
    std::string name;      // "queue" or "queue/instance"
    std::string queue;     // the server's printer name
    std::string instance;  // empty for the printer itself
    std::string comment;   // printer-info
    std::string model;     // printer-make-and-model
    std::string deviceUri;
    std::string state;     // "idle", "processing" or "stopped"
    bool paused = false;
};

// The driver name of a destination: "CUPS." and the printer's make and
// model (its name when the server gives none).
std::string driverNameOf(const Destination& dest);
constexpr const char* kDriver = "CUPS";

// The destinations the server has (printers it merely discovered on the
// network are not among them). Empty without a server.
std::vector<Destination> listDestinations();

// Splits "queue/instance".
void splitName(const std::string& name, std::string& queue, std::string& instance);

// What the queue offers; false when the server does not know it.
bool queryCapabilities(const std::string& name, Capabilities& out);

} // namespace plat::print
