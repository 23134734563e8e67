// The portal ping of the data-exchange page against the loopback portal
// stand-in: an answer, a wrong answer and a closed port.

#include <gtest/gtest.h>

#include "KePortalStandIn.h"
#include "tevqKesaPortalPing.h"

namespace {

TEST(PortalPing, AnswerWrongAnswerAndNoConnection) {
  KePortalStandIn portal;
  ASSERT_TRUE(portal.start());
  tevqKesaConfigDta::PortalPingResult r = tevqKesaPortalPing(nullptr, portal.url());
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.reachable);
  portal.setAnswer("ping", "{\"pong\":\"Hallo\"}");
  r = tevqKesaPortalPing(nullptr, portal.url());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reachable);
  const std::string closed = "http://127.0.0.1:" + std::to_string(portal.port()) + "/api";
  portal.stop();
  r = tevqKesaPortalPing(nullptr, closed);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reachable);
}

}  // namespace
