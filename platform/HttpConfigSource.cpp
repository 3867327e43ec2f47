/*
 * Passes the request to HttpGet and hands its result on unchanged, so a failed fetch carries
 * HttpGet's reason as its text.
 */
#include "platform/HttpConfigSource.h"

#include "platform/HttpGet.h"

namespace platform {

bool HttpConfigSource::clientStarts() { return HttpGet::clientStarts(); }

ConfigSource::Answer HttpConfigSource::fetch(const std::atomic<bool>& cancelled) {
  HttpGet::Answer answer = HttpGet::fetch({url_, "http,https", timeout_, ConfigSource::kMaxBytes}, cancelled);
  return {answer.ok, std::move(answer.body)};
}

}  // namespace platform
