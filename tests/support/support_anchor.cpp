// Keeps the support library non-empty before any fake exists.
namespace TestSupport {
int supportAnchor = 0;
}
