/*
 * Tests how host lights become the records of the window's scene. Each light type goes into its
 * own map with a transform and a radiant power, while switched-off, ambient and unknown lights
 * make no record. A light that a later push leaves out is kept but darkened, and a failing
 * parameter query keeps the lights read before it. The WindowLights fixture pushes a scene holding
 * only a view and lights, then reads the started window's scene. The helpers build lights with
 * colour (1, 0.5, 0.25) and intensity 4, and compare vectors, matrices and frames to within 1e-6.
 */
#include <cmath>
#include <functional>

#include "WindowTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/ToolkitCallLog.h"

using namespace window_test;
using creo_host::Light;

namespace {

class WindowLights : public StartedWindowTest {
protected:
    void push(const std::vector<Light>& lights)
    {
        // The scene holds only a view and lights: no models are needed for light records.
        creo_host::Scene scene;
        scene.view = smallView();
        scene.lights = lights;
        const auto failure = creo_host::firstFailure(creo_host::pushScene(m_id, scene));
        // On failure, prints the slot that failed with the errors logged so far.
        EXPECT_FALSE(failure) << failure->slot << ": " << ::testing::PrintToString(errors());
    }

    vlr::DataScene& scene() { return m_window->scene(); }
};

// The fixed colour and intensity give radiant power colour × intensity: (1 × 4, 0.5 × 4, 0.25 × 4)
// = (4, 2, 1), as the tests expect.
Light light(int type, const std::wstring& name, creo_host::Vector position = {0, 0, 0},
            creo_host::Vector target = {0, 0, -1000})
{
    Light result;
    result.type = type;
    result.name = name;
    result.position = position;
    result.target = target;
    result.color = {1.0, 0.5, 0.25};
    result.intensity = 4.0;
    return result;
}

void expectNear(const vlr::Double3& actual, const vlr::Double3& expected)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << i;
}

void expectMatrix(const vlr::Matrix4x4& actual, const std::array<float, 16>& expected)
{
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(actual.m[k], expected[k], 1e-6) << k;
}

// Where the frame puts its origin and which way its -Z axis points.
void expectFrame(const vlr::Matrix4x4& m, const vlr::Double3& origin, const vlr::Double3& shining)
{
    expectNear({m(0, 3), m(1, 3), m(2, 3)}, origin);
    expectNear({-m(0, 2), -m(1, 2), -m(2, 2)}, shining);
    // A rotation: orthonormal axes.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double dot = 0.0;
            for (int row = 0; row < 3; ++row) dot += m(row, a) * m(row, b);
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-6);
        }
}

}  // namespace

TEST_F(WindowLights, EachHostLightTypeBecomesItsRecord)
{
    const vlr::Double3 power{4.0, 2.0, 1.0};
    Light spot = light(PRO_AR_LIGHT_SPOT, L"spot", {0, 0, 1000}, {1000, 0, 1000});
    spot.spotAngle = 0.4;  // the renderer's unit: the cone's half-angle in radians
    Light hdri = light(PRO_AR_LIGHT_HDRI, L"hdri", {0, 2000, 0});
    hdri.hdriPath = L"/nowhere/studio.hdr";
    hdri.hdriRotation = 0.5;
    Light disabled = light(PRO_AR_LIGHT_POINT, L"off");
    disabled.enabled = false;

    const struct {
        Light light;
        std::function<void(vlr::DataScene&)> check;
    } rows[] = {
        {light(PRO_AR_LIGHT_POINT, L"point", {1000, 2000, 3000}),
         [&](vlr::DataScene& s) {
             const auto& l = s.lightsPoint.at(L"point");
             // A point at (1000, 2000, 3000) gives the translation (1, 2, 3): host positions come
             // in thousandths of the scene's unit, with the translation in the last column and
             // transpose set.
             expectMatrix(l.transform, {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
             EXPECT_TRUE(l.transpose);
             expectNear(l.radiantPower, power);
         }},
        // Switched off and unknown lights are left out; those after them count.
        {disabled,
         [](vlr::DataScene& s) {
             EXPECT_EQ(s.lightsPoint.count(L"off"), 0u);
         }},
        {light(PRO_AR_LIGHT_DIRECTIONAL, L"sun", {0, 1000, 0}, {0, 0, 0}),
         [&](vlr::DataScene& s) {
             const auto& l = s.lightsDirectional.at(L"sun");
             // A sun at (0, 1000, 0) aimed at the origin gets its origin at (0, 1, 0) and shines
             // along -y.
             expectFrame(l.transform, {0, 1, 0}, {0, -1, 0});
             expectNear(l.radiantPower, power);
             EXPECT_EQ(l.reserved, 0.5);
         }},
        {light(PRO_AR_LIGHT_AMBIENT, L"ambient"),
         [](vlr::DataScene& s) {
             // Five records in all: point, sun, spot, hdri and sky.
             EXPECT_EQ(s.lightsPoint.size() + s.lightsDirectional.size() + s.lightsSpot.size() +
                           s.lightsEnvironment.size() + s.lightsSky.size(),
                       5u)
                 << "ambient, unknown and switched-off lights make no record";
         }},
        {light(17, L"unknown"),
         [](vlr::DataScene&) {
         }},
        {spot,
         [&](vlr::DataScene& s) {
             const auto& l = s.lightsSpot.at(L"spot");
             // The light-to-world frame shines from the light to its target.
             expectFrame(l.transform, {0, 0, 1}, {1, 0, 0});
             EXPECT_EQ(l.innerAngle, 0.4) << "as the host gives it";
             EXPECT_EQ(l.outerAngle, 0.4);
             expectNear(l.radiantPower, power);
         }},
        {hdri,
         [&](vlr::DataScene& s) {
             const auto& l = s.lightsEnvironment.at(L"hdri");
             EXPECT_EQ(l.imagePath, L"/nowhere/studio.hdr");
             const float c = std::cos(0.5f), n = std::sin(0.5f);
             // A rotation of 0.5 about y, with the translation y = 2 from the position 2000.
             expectMatrix(l.transform, {c, 0, n, 0, 0, 1, 0, 2, -n, 0, c, 0, 0, 0, 0, 1});
         }},
        {light(PRO_AR_LIGHT_SKY, L"sky", {0, 0, 5000}),
         [](vlr::DataScene& s) {
             const auto& l = s.lightsSky.at(L"sky");
             EXPECT_EQ(l.skyScale, 1.0);
             EXPECT_EQ(l.direction, (vlr::Double3{0, 0, 0}));
             EXPECT_EQ(l.reservedLast, 1.0);
             // The sky position 5000 becomes 5 along z.
             EXPECT_NEAR(l.transform(2, 3), 5.0f, 1e-6);
         }},
    };
    std::vector<Light> lights;
    for (const auto& row : rows) lights.push_back(row.light);
    push(lights);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.light.name.begin(), row.light.name.end()));
        row.check(scene());
    }
    // Each parameter query is made once, for the one HDRI light and the one sky light.
    EXPECT_EQ(test_support::countToolkitCalls("ProARHDRILightParametersGet2"), 1u);
    EXPECT_EQ(test_support::countToolkitCalls("ProARGSkyLightParametersGet"), 1u);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(WindowLights, LightsTheLatestSceneLeftOutGoDark)
{
    Light spot = light(PRO_AR_LIGHT_SPOT, L"spot");
    push({light(PRO_AR_LIGHT_POINT, L"point"), spot, light(PRO_AR_LIGHT_DIRECTIONAL, L"sun"),
          light(PRO_AR_LIGHT_SKY, L"sky")});
    // Cleared so only the second push's SDK calls are counted.
    vlrTestClearCallLog();

    spot.enabled = false;  // switched off in the host
    push({spot, light(PRO_AR_LIGHT_DIRECTIONAL, L"sun")});
    // The point light, left out of the second push, keeps its record but with zero power; the
    // switched-off spot is darkened the same way and the sky gets scale 0, while the pushed sun
    // keeps (4, 2, 1).
    expectNear(scene().lightsPoint.at(L"point").radiantPower, {0, 0, 0});
    expectNear(scene().lightsSpot.at(L"spot").radiantPower, {0, 0, 0});
    expectNear(scene().lightsDirectional.at(L"sun").radiantPower, {4, 2, 1});
    EXPECT_EQ(scene().lightsSky.at(L"sky").skyScale, 0.0);
    // Exactly one point-light power call is sent, and it carries zeros.
    const auto sent = test_support::sdkCallsNamed({"vlrPointLightSetRadiantPower3f"});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(", 0, 0, 0)"), std::string::npos)
        << sent[0] << ": the renderer gets the dark light";

    spot.enabled = true;
    // Enabling the spot again restores its full power.
    push({spot});
    expectNear(scene().lightsSpot.at(L"spot").radiantPower, {4, 2, 1});
}

TEST_F(WindowLights, AFailedQueryKeepsTheLightsBeforeIt)
{
    // The second basic-parameter query fails: the first light's record is kept, the second gets
    // none, and the status is reported and logged.
    creo_host::injectFailure("ProARBasicLightParametersGet", 2, PRO_TK_E_NOT_FOUND);
    const auto report = creo_host::pushLights(
        m_id, {light(PRO_AR_LIGHT_POINT, L"first"), light(PRO_AR_LIGHT_POINT, L"second")});
    EXPECT_EQ(report.at(0).status, PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(scene().lightsPoint.count(L"first"), 1u);
    EXPECT_EQ(scene().lightsPoint.count(L"second"), 0u);
    EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_E_NOT_FOUND"});
}
